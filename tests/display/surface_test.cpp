/*
 * Checks Surface against offscreen devices: one per pixel format for the parameterised suite, a
 * fixed 565 device, and a 16-bit layout with red in the low bits. A picture is built by create,
 * then lock, writeRow and applyMaskRow row by row, then unlock. Tests then read rows back, ask
 * about opacity, or draw into device surfaces and compare pixels through pixelAt. RecordingTarget
 * takes the place of a device surface where only the rectangles of a draw matter, and
 * PrefilledDevice where a stored zero must be told apart from an untouched pixel.
 */
#include "display/surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/recording_target.h"
#include "fakes/headless_video.h"
#include "platform/sdl/sdl_video_offscreen_device.h"

namespace {

using platform::PixelFormat;
using platform::Rect;

// One suite parameter; name becomes the test name's suffix through the generator passed at
// instantiation.
struct Format {
    const char* name;
    PixelFormat format;
};

const Format kFormats[] = {{"rgb565", platform::kFormat565},
                           {"rgb555", platform::kFormat555},
                           {"bgr24", platform::kFormat24},
                           {"xrgb32", platform::kFormat32}};

// A colour that survives the trip through every format unchanged.
void exactColour(std::int32_t x, std::uint8_t* bgr) {
    // Every channel has its low three bits cleared, so five bits hold it exactly. For x = 2: blue
    // 16, green 112, red (255 - 16) & 0xF8 = 232.
    bgr[0] = static_cast<std::uint8_t>((x * 8) & 0xF8);
    bgr[1] = static_cast<std::uint8_t>((x * 24 + 64) & 0xF8);
    bgr[2] = static_cast<std::uint8_t>((255 - x * 8) & 0xF8);
}

class SurfaceFormats : public ::testing::TestWithParam<Format> {
protected:
    // Each test gets a fresh device in the format it is run with.
    SurfaceFormats() : device_(platform::createOffscreenDevice(GetParam().format)) {}

    // A picture of the given size with rows of exact colours; transparent
    // where the predicate says so.
    void paint(Surface& s, std::int32_t w, std::int32_t h, bool (*transparent)(std::int32_t, std::int32_t)) {
        ASSERT_TRUE(s.create(w, h, device_.get()));
        ASSERT_TRUE(s.lock());
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(w));
        for (std::int32_t y = 0; y < h; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                exactColour(x, &row[static_cast<std::size_t>(x) * 3]);
                mask[static_cast<std::size_t>(x)] = transparent && transparent(x, y) ? 1 : 0;
            }
            ASSERT_TRUE(s.writeRow(row.data(), y, true));
            ASSERT_TRUE(s.applyMaskRow(mask.data(), y));
        }
        ASSERT_TRUE(s.unlock());
    }

    std::unique_ptr<platform::VideoDevice> device_;
};

TEST_P(SurfaceFormats, TilesCoverThePictureRowByRow) {
    struct Case {
        std::int32_t w, h;
        std::vector<Surface::Box> tiles;
    };
    // Tiles are at most 640 by 480, listed left to right and then top to bottom, with the last
    // column or row cut to what is left: 2500 = 3 * 640 + 580 and 498 = 480 + 18.
    const Case cases[] = {
        {1280, 960, {{0, 0, 640, 480}, {640, 0, 640, 480}, {0, 480, 640, 480}, {640, 480, 640, 480}}},
        {2500, 480, {{0, 0, 640, 480}, {640, 0, 640, 480}, {1280, 0, 640, 480}, {1920, 0, 580, 480}}},
        {640, 498, {{0, 0, 640, 480}, {0, 480, 640, 18}}},
    };
    for (const Case& c : cases) {
        Surface s;
        ASSERT_TRUE(s.create(c.w, c.h, device_.get()));
        EXPECT_EQ(s.width(), c.w);
        EXPECT_EQ(s.height(), c.h);
        ASSERT_EQ(s.tileCount(), static_cast<std::int32_t>(c.tiles.size())) << c.w << "x" << c.h;
        for (std::int32_t i = 0; i < s.tileCount(); ++i) {
            const Surface::Box& t = s.tileRect(i);
            const Surface::Box& e = c.tiles[static_cast<std::size_t>(i)];
            EXPECT_EQ(t.x, e.x);
            EXPECT_EQ(t.y, e.y);
            EXPECT_EQ(t.width, e.width);
            EXPECT_EQ(t.height, e.height);
        }
    }
}

// A create that fails drops the 30 by 30 picture made before it. A null device also fails.
TEST_P(SurfaceFormats, CreateWithoutSizeFailsAndLeavesItEmpty) {
    Surface s;
    ASSERT_TRUE(s.create(30, 30, device_.get()));
    EXPECT_FALSE(s.create(0, 10, device_.get()));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), 0);
    EXPECT_FALSE(Surface().create(10, 10, nullptr));
}

// 180 on all three channels is the true-colour key. With avoidance on, the stored colour reads
// back in 24 and 32 bits as 180, 184, 180, so pixel 0 stays opaque and only the mask makes pixel 1
// transparent. Positions outside the picture, on either side, count as not opaque.
TEST_P(SurfaceFormats, KeyGreyPictureStaysOpaque) {
    Surface s;
    ASSERT_TRUE(s.create(2, 1, device_.get()));
    ASSERT_TRUE(s.lock());
    const std::uint8_t row[6] = {180, 180, 180, 180, 180, 180};
    const std::uint8_t mask[2] = {0, 1};
    ASSERT_TRUE(s.writeRow(row, 0, true));
    ASSERT_TRUE(s.applyMaskRow(mask, 0));
    std::uint8_t back[6] = {};
    ASSERT_TRUE(s.readRow(back, 0, false));
    ASSERT_TRUE(s.unlock());
    EXPECT_TRUE(s.isOpaqueAt(0, 0));
    EXPECT_FALSE(s.isOpaqueAt(1, 0));
    EXPECT_FALSE(s.isOpaqueAt(2, 0));
    EXPECT_FALSE(s.isOpaqueAt(-1, 0));
    // The surface remembers the format it stored in, which must be the device's.
    EXPECT_EQ(s.recordedFormat().bitCount, GetParam().format.bitCount);
    if (GetParam().format.bitCount >= 24) {
        EXPECT_EQ(back[0], 180);
        EXPECT_EQ(back[1], 184);
        EXPECT_EQ(back[2], 180);
    }
}

// Width 58 fits in one tile. Width 700 spans a tile of 640 and one of 60.
TEST_P(SurfaceFormats, MirroredReadReversesEachTileSpan) {
    for (std::int32_t w : {58, 700}) {
        Surface s;
        paint(s, w, 2, nullptr);
        ASSERT_TRUE(s.lock());
        std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
        ASSERT_TRUE(s.readRow(row.data(), 1, true));
        ASSERT_TRUE(s.unlock());
        // Each tile's span is reversed on its own: 0..639 and 640..699.
        for (std::int32_t x = 0; x < w; ++x) {
            // Worked case for width 700: x = 0 should hold the colour painted at 639, and x = 640
            // the colour painted at 699.
            const std::int32_t spanStart = x < 640 ? 0 : 640;
            const std::int32_t spanEnd = x < 640 ? std::min(w, 640) : w;
            std::uint8_t expected[3];
            exactColour(spanEnd - 1 - (x - spanStart), expected);
            ASSERT_EQ(0, std::memcmp(&row[static_cast<std::size_t>(x) * 3], expected, 3)) << "w " << w << " x " << x;
        }
    }
}

// The decoder hands over rows with a fourth byte per pixel; they must store
// exactly what the same colours in rows of three store, key avoidance
// included, across blocks and tile edges.
TEST_P(SurfaceFormats, RowsOfFourBytesStoreWhatRowsOfThreeDo) {
    // A fixed seed for a linear congruential step makes every run draw the same colours and the
    // same fourth bytes.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 16);
    };
    // Widths 1, 15, 16, 33 and 700 put pixels on both sides of the block and tile edges that the
    // four-byte path must handle.
    for (std::int32_t w : {1, 15, 16, 33, 700}) {
        for (bool avoid : {true, false}) {
            Surface three, four;
            ASSERT_TRUE(three.create(w, 2, device_.get()));
            ASSERT_TRUE(four.create(w, 2, device_.get()));
            ASSERT_TRUE(three.lock());
            ASSERT_TRUE(four.lock());
            std::vector<std::uint8_t> row3(static_cast<std::size_t>(w) * 3), row4(static_cast<std::size_t>(w) * 4);
            for (std::int32_t y = 0; y < 2; ++y) {
                for (std::int32_t x = 0; x < w; ++x) {
                    std::uint8_t bgr[3] = {next(), next(), next()};
                    if (x % 7 == 3) std::memcpy(bgr, "\xB1\xB5\xB7", 3);  // becomes the 16-bit key
                    if (x % 7 == 5) std::memset(bgr, 180, 3);              // the true-colour key
                    std::memcpy(&row3[static_cast<std::size_t>(x) * 3], bgr, 3);
                    std::memcpy(&row4[static_cast<std::size_t>(x) * 4], bgr, 3);
                    // The fourth byte is random, so any use of it would show as a difference.
                    row4[static_cast<std::size_t>(x) * 4 + 3] = next();
                }
                ASSERT_TRUE(three.writeRow(row3.data(), y, avoid));
                ASSERT_TRUE(four.writeRow(row4.data(), y, avoid, 4));
            }
            ASSERT_TRUE(three.unlock());
            ASSERT_TRUE(four.unlock());
            // Both pictures are drawn unkeyed at 100 per cent into fresh surfaces, so the stored
            // pixels themselves are compared.
            auto fromThree = device_->createSurface(w, 2);
            auto fromFour = device_->createSurface(w, 2);
            const Rect all{0, 0, w, 2};
            ASSERT_TRUE(three.draw(fromThree.get(), &all, 0, 0, false, 100));
            ASSERT_TRUE(four.draw(fromFour.get(), &all, 0, 0, false, 100));
            for (std::int32_t y = 0; y < 2; ++y) {
                for (std::int32_t x = 0; x < w; ++x) {
                    ASSERT_EQ(pixelAt(*fromFour, x, y), pixelAt(*fromThree, x, y)) << w << ": " << x << "," << y;
                    ASSERT_EQ(four.isOpaqueAt(x, y), three.isOpaqueAt(x, y)) << w << ": " << x << "," << y;
                }
            }
        }
    }
    // A pixel stride of 2 is too small for a colour and must be refused.
    Surface s;
    ASSERT_TRUE(s.create(4, 1, device_.get()));
    ASSERT_TRUE(s.lock());
    const std::uint8_t row[16] = {};
    EXPECT_FALSE(s.writeRow(row, 0, true, 2));
    ASSERT_TRUE(s.unlock());
}

// Rows cannot be read or written without a lock, but writing into a surface never created
// succeeds, since there is nothing to store.
TEST_P(SurfaceFormats, RowOperationsNeedALock) {
    Surface s;
    ASSERT_TRUE(s.create(4, 4, device_.get()));
    std::uint8_t row[12] = {};
    EXPECT_FALSE(s.writeRow(row, 0, true));
    EXPECT_FALSE(s.readRow(row, 0, false));
    Surface empty;
    EXPECT_TRUE(empty.writeRow(row, 0, true));

    // A second lock finds the tiles busy; it fails without taking the first one's tiles away.
    Surface wide;
    ASSERT_TRUE(wide.create(700, 2, device_.get()));
    ASSERT_TRUE(wide.lock());
    EXPECT_FALSE(wide.lock());
    EXPECT_TRUE(wide.isTileLocked(0));
    EXPECT_TRUE(wide.isTileLocked(1));
    std::vector<std::uint8_t> wideRow(700 * 3, 7);
    // The first lock still holds both tiles, so a row crossing the tile edge can be written.
    EXPECT_TRUE(wide.writeRow(wideRow.data(), 1, true));
    EXPECT_TRUE(wide.unlock());
    // A second unlock finds nothing locked and fails.
    EXPECT_FALSE(wide.unlock());
}

// Rect here is left, top, right and bottom, so pixels 2 to 5 in each direction are filled.
TEST_P(SurfaceFormats, FillGreyIsJustUnderHalfOfEachChannel) {
    auto target = device_->createSurface(8, 8);
    const Rect rect{2, 2, 6, 6};
    EXPECT_TRUE(Surface::fillGrey(target.get(), &rect));
    // 565: 0x7BEF is red 15 of 31, green 31 of 63, blue 15 of 31. 555: 0x3DEF is 15 of 31 in each
    // channel. The wider formats use 0x7F per channel.
    const std::uint32_t expected = GetParam().format.bitCount == 16
                                       ? (GetParam().format.greenMask == 0x07E0 ? 0x7BEFu : 0x3DEFu)
                                       : 0x7F7F7Fu;
    EXPECT_EQ(pixelAt(*target, 3, 3) & 0xFFFFFF, expected);
    // A fresh target reads as 0 outside the filled rectangle.
    EXPECT_EQ(pixelAt(*target, 1, 1) & 0xFFFFFF, 0u);
}

// Transparent outside a circle of radius 10 around (15, 15); the picture is opaque only inside it.
bool ring(std::int32_t x, std::int32_t y) { return (x - 15) * (x - 15) + (y - 15) * (y - 15) > 100; }

TEST_P(SurfaceFormats, KeyedDrawingLeavesTheTargetUnderKeyPixels) {
    Surface picture;
    paint(picture, 30, 30, ring);
    for (float scale : {100.0f, 200.0f}) {
        auto target = device_->createSurface(100, 100);
        const Rect all{0, 0, 100, 100};
        ASSERT_TRUE(target->colorFill(&all, 0x1234));
        const std::uint32_t background = pixelAt(*target, 0, 0);
        // Scale is in per cent: 100 gives 1 and 200 gives 2 target pixels per picture pixel, so
        // target offset x maps back to picture x / s.
        const std::int32_t s = static_cast<std::int32_t>(scale / 100.0f);
        ASSERT_TRUE(picture.draw(target.get(), &all, 10.0f, 20.0f, true, scale));
        platform::PixelFormat f = GetParam().format;
        for (std::int32_t y = 0; y < 30 * s; ++y) {
            for (std::int32_t x = 0; x < 30 * s; ++x) {
                const std::uint32_t got = pixelAt(*target, 10 + x, 20 + y);
                if (ring(x / s, y / s)) {
                    ASSERT_EQ(got, background) << x << "," << y << " at " << scale;
                } else {
                    ASSERT_NE(got, background) << x << "," << y;
                    (void)f;
                }
            }
        }
        // The column just left of the picture must be untouched.
        EXPECT_EQ(pixelAt(*target, 9, 20), background);
    }
}

// A scattered pattern, for example (0, 0) and (1, 1) are transparent, so single key pixels fall
// inside parts and on their edges.
bool holes(std::int32_t x, std::int32_t y) { return (x * 7 + y * 3) % 5 == 0; }

// Small parts (glyphs of a sheet) take another way through the platform than
// whole pictures do; both must key the same pixels, before and after the
// picture is painted anew.
TEST_P(SurfaceFormats, KeyedPartsDrawAsTheWholePictureDoes) {
    Surface picture;
    // The same picture is painted anew for each predicate, which tests that keying follows the new
    // mask.
    for (auto transparent : {ring, holes}) {
        paint(picture, 30, 30, transparent);
        auto whole = device_->createSurface(40, 40);
        auto parts = device_->createSurface(40, 40);
        const Rect all{0, 0, 40, 40};
        ASSERT_TRUE(whole->colorFill(&all, 0x1234));
        ASSERT_TRUE(parts->colorFill(&all, 0x1234));
        ASSERT_TRUE(picture.draw(whole.get(), &all, 5.0f, 5.0f, true, 100.0f));
        // Parts of 5 by 6 pixels cover the 30 by 30 picture in 6 columns and 5 rows, each placed
        // where the whole draw puts it.
        for (std::int32_t y = 0; y < 30; y += 6) {
            for (std::int32_t x = 0; x < 30; x += 5) {
                // Arguments after the clip: target point, source point, part width and height,
                // keyed.
                ASSERT_TRUE(picture.drawPart(parts.get(), &all, 5 + x, 5 + y, x, y, 5, 6, true));
            }
        }
        for (std::int32_t y = 0; y < 40; ++y) {
            for (std::int32_t x = 0; x < 40; ++x) {
                ASSERT_EQ(pixelAt(*parts, x, y), pixelAt(*whole, x, y)) << x << "," << y;
            }
        }
    }
}

// Test names take the format's name, such as
// AllFormats/SurfaceFormats.KeyGreyPictureStaysOpaque/rgb565.
INSTANTIATE_TEST_SUITE_P(AllFormats, SurfaceFormats, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

class Surface565 : public ::testing::Test {
protected:
    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat565);
};

TEST_F(Surface565, ColoursThatConvertToTheKeyAreMovedOffIt) {
    Surface s;
    ASSERT_TRUE(s.create(1, 1, device_.get()));
    // A colour that lands on the 16-bit key when converted: with avoidance on it is moved off and
    // stays opaque, and with it off it becomes transparent.
    const std::uint8_t nearKey[3] = {177, 181, 183};  // blue, green, red
    for (bool avoid : {true, false}) {
        ASSERT_TRUE(s.lock());
        ASSERT_TRUE(s.writeRow(nearKey, 0, avoid));
        ASSERT_TRUE(s.unlock());
        EXPECT_EQ(s.isOpaqueAt(0, 0), avoid);
    }
    auto target = device_->createSurface(1, 1);
    ASSERT_TRUE(s.lock());
    ASSERT_TRUE(s.writeRow(nearKey, 0, true));
    ASSERT_TRUE(s.unlock());
    const Rect all{0, 0, 1, 1};
    ASSERT_TRUE(s.draw(target.get(), &all, 0, 0, false, 100));
    // The drawn value pins the colour that avoidance stores instead of the key.
    EXPECT_EQ(pixelAt(*target, 0, 0), 0xB5D6u);
}

TEST_F(Surface565, DrawComputesTheWorkedRectangles) {
    struct Case {
        std::int32_t size;
        float x, y, scale;
        Rect dest, source;
    };
    // First case: a 30 by 30 picture at x = -10 loses its 10 left columns to the clip. The source
    // then starts at 10, and the destination spans 0 to 20 across and 5 to 35 down. The second
    // case pins the rectangles for a half-size draw of a 100 by 100 picture.
    const Case cases[] = {
        {30, -10, 5, 100, {0, 5, 20, 35}, {10, 0, 30, 30}},
        {100, 0, 0, 50, {0, 0, 50, 50}, {0, 0, 99, 99}},
    };
    for (const Case& c : cases) {
        Surface s;
        ASSERT_TRUE(s.create(c.size, c.size, device_.get()));
        RecordingTarget target;
        const Rect clip{0, 0, 640, 480};
        ASSERT_TRUE(s.draw(&target, &clip, c.x, c.y, false, c.scale));
        ASSERT_EQ(target.transfers.size(), 1u);
        EXPECT_TRUE(target.transfers[0].dest == c.dest);
        EXPECT_TRUE(target.transfers[0].source == c.source);
    }
}

// 640 starts at the clip's right edge, -700 ends at its left edge for a 700-wide picture, and
// 480.5 lies below it. None is an error, yet nothing is transferred.
TEST_F(Surface565, DrawingOutsideTheClipSucceedsWithoutTransfers) {
    Surface s;
    ASSERT_TRUE(s.create(700, 30, device_.get()));
    RecordingTarget target;
    const Rect clip{0, 0, 640, 480};
    EXPECT_TRUE(s.draw(&target, &clip, 640, 0, true, 100));
    EXPECT_TRUE(s.draw(&target, &clip, -700, 0, true, 100));
    EXPECT_TRUE(s.draw(&target, &clip, 0, 480.5f, false, 100));
    EXPECT_TRUE(target.transfers.empty());
    // A null target or null clip is an error.
    EXPECT_FALSE(s.draw(nullptr, &clip, 0, 0, false, 100));
    EXPECT_FALSE(s.draw(&target, nullptr, 0, 0, false, 100));
}

TEST_F(Surface565, TileReachingPastTheClipIsSkippedWhole) {
    Surface s;
    ASSERT_TRUE(s.create(30, 30, device_.get()));
    RecordingTarget target;
    // A clip reaching left of the target does not let a tile start there: it
    // is left out, not cut to the target.
    const Rect clip{-20, -20, 640, 480};
    // Each draw puts the tile over the clip's edge in one direction only, yet neither is cut, so
    // no transfer is made.
    ASSERT_TRUE(s.draw(&target, &clip, -10, 5, false, 100));
    ASSERT_TRUE(s.draw(&target, &clip, 5, -10, false, 100));
    EXPECT_TRUE(target.transfers.empty());
}

// The destination is the point plus the part size, (100 + 16, 50 + 26), and the source is the
// part's corner plus the same size.
TEST_F(Surface565, DrawPartPlacesTheWantedPartAtThePoint) {
    Surface s;
    ASSERT_TRUE(s.create(208, 130, device_.get()));
    RecordingTarget target;
    const Rect clip{0, 0, 640, 480};
    ASSERT_TRUE(s.drawPart(&target, &clip, 100, 50, 32, 26, 16, 26, true));
    ASSERT_EQ(target.transfers.size(), 1u);
    EXPECT_TRUE(target.transfers[0].dest == (Rect{100, 50, 116, 76}));
    EXPECT_TRUE(target.transfers[0].source == (Rect{32, 26, 48, 52}));
}

// With red in the low bits this 16-bit layout is not one the surface knows, so it records the
// masks and reports them.
TEST(SurfaceLayout, UnknownSixteenBitLayoutIsReportedOnce) {
    const PixelFormat bgr565{16, 0x001F, 0x07E0, 0xF800};
    auto device = platform::createOffscreenDevice(bgr565);
    Surface s;
    ASSERT_TRUE(s.create(4, 4, device.get()));
    auto target = device->createSurface(4, 4);
    const Rect clip{0, 0, 4, 4};
    s.draw(target.get(), &clip, 0, 0, true, 100);  // nothing stored yet: no layout to report
    // The report is static and taking it clears it, so each check sees only what happened since
    // the last take.
    EXPECT_EQ(Surface::takeLayoutReport(), "");
    ASSERT_TRUE(s.lock());
    const std::uint8_t row[12] = {1, 2, 3};
    EXPECT_TRUE(s.writeRow(row, 0, true));  // nothing stored, not a failure
    ASSERT_TRUE(s.unlock());
    s.draw(target.get(), &clip, 0, 0, true, 100);
    // One line per channel: the channel letter and its mask as eight lowercase hex digits.
    EXPECT_EQ(Surface::takeLayoutReport(), "R: 0000001f\nG: 000007e0\nB: 0000f800\n");
    s.draw(target.get(), &clip, 0, 0, true, 100);
    EXPECT_EQ(Surface::takeLayoutReport(), "") << "told once";
}

// Hands out surfaces that already hold a colour, so that a store of 0 shows.
class PrefilledDevice : public platform::VideoDevice {
public:
    // Forwards every call to a plain offscreen device. Only createSurface differs: it fills each
    // new surface with fill_.
    PrefilledDevice(const PixelFormat& format, std::uint32_t fill)
        : inner_(platform::createOffscreenDevice(format)), fill_(fill) {}
    PixelFormat displayFormat() const override { return inner_->displayFormat(); }
    bool setCooperativeLevel(platform::WindowHandle w, bool full) override {
        return inner_->setCooperativeLevel(w, full);
    }
    bool setDisplayMode(std::int32_t w, std::int32_t h, std::int32_t bits) override {
        return inner_->setDisplayMode(w, h, bits);
    }
    void restoreDisplayMode() override { inner_->restoreDisplayMode(); }
    std::unique_ptr<platform::VideoSurface> createPrimarySurface(std::int32_t count) override {
        return inner_->createPrimarySurface(count);
    }
    std::unique_ptr<platform::VideoSurface> createSurface(std::int32_t w, std::int32_t h) override {
        auto surface = inner_->createSurface(w, h);
        // The null rectangle asks for the whole surface to be filled.
        if (surface) surface->colorFill(nullptr, fill_);
        return surface;
    }
    std::unique_ptr<platform::VideoClipper> createClipper() override { return inner_->createClipper(); }
    void clientToScreen(platform::WindowHandle w, std::int32_t& x, std::int32_t& y) override {
        inner_->clientToScreen(w, x, y);
    }

private:
    std::unique_ptr<platform::VideoDevice> inner_;
    std::uint32_t fill_;
};

// The device's surfaces start as 0x1234, both the picture's tiles and the target.
TEST(SurfaceLayout, UnknownSixteenBitLayoutMasksWithZero) {
    PrefilledDevice device(PixelFormat{16, 0x001F, 0x07E0, 0xF800}, 0x1234);
    Surface s;
    ASSERT_TRUE(s.create(2, 1, &device));
    ASSERT_TRUE(s.lock());
    const std::uint8_t row[6] = {1, 2, 3, 4, 5, 6};
    const std::uint8_t mask[2] = {0, 1};
    ASSERT_TRUE(s.writeRow(row, 0, true));  // records the layout, stores nothing
    ASSERT_TRUE(s.applyMaskRow(mask, 0));
    ASSERT_TRUE(s.unlock());
    auto target = device.createSurface(2, 1);
    const Rect clip{0, 0, 2, 1};
    ASSERT_TRUE(s.draw(target.get(), &clip, 0, 0, false, 100));
    // writeRow stored nothing, so the opaque pixel keeps the prefilled value. The transparent
    // pixel was set to 0 by the mask, and the unkeyed draw copies that 0.
    EXPECT_EQ(pixelAt(*target, 0, 0), 0x1234u);
    EXPECT_EQ(pixelAt(*target, 1, 0), 0u);
}

// The layers below a picture are left out where its rows are solid; in a
// layout whose key is not known no row can be told solid.
TEST(SurfaceLayout, UnknownSixteenBitLayoutHasNoSolidRows) {
    PrefilledDevice device(PixelFormat{16, 0x001F, 0x07E0, 0xF800}, 0x1234);
    Surface s;
    ASSERT_TRUE(s.create(2, 3, &device));
    // A result equal to the height, 3 here, means no row was found solid.
    EXPECT_EQ(s.solidRowsFrom(), 3);
}

}  // namespace
