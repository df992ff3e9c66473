/*
 * Exercises ParallaxBackground with landscapes built in memory, record by record. Layers load in
 * file order. Each drawn layer moves by a factor that makes every layer reach its right edge at
 * the same largest scroll. layerAt answers hit tests at the scroll of the last drawLayer call.
 * Damaged files keep the layers read before the damage. The last test checks that a frame started
 * with beginFrame matches a frame drawn whole, pixel for pixel.
 */
#include "archive/data_format.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "world/parallax_background.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fakes/headless_video.h"
#include "world_fixture.h"

namespace {

using namespace worldtest;

// Layer 0 is the widest and sets the scroll range: with a 640-wide view the largest scroll is 2500
// - 640 = 1860.
constexpr std::int32_t kWidths[] = {2500, 2350, 2000, 1800, 1200};
constexpr std::int32_t kHeight = 8;
constexpr std::int32_t kMaxScroll = 2500 - 640;

// Compares only width times bytes per pixel in each row and steps by each surface's own pitch, so
// row padding never counts. If the second lock fails, the first surface is unlocked before
// returning false.
bool samePixels(platform::VideoSurface& a, platform::VideoSurface& b) {
    platform::LockedPixels pa;
    platform::LockedPixels pb;
    if (!a.lockReadOnly(pa)) return false;
    if (!b.lockReadOnly(pb)) {
        a.unlock();
        return false;
    }
    bool same = pa.width == pb.width && pa.height == pb.height;
    const auto rowBytes = static_cast<std::size_t>(pa.width) * (pa.format.bitCount / 8);
    for (std::int32_t y = 0; same && y < pa.height; ++y) {
        same = std::memcmp(pa.pixels + static_cast<std::ptrdiff_t>(y) * pa.pitch,
                           pb.pixels + static_cast<std::ptrdiff_t>(y) * pb.pitch, rowBytes) == 0;
    }
    a.unlock();
    b.unlock();
    return same;
}

// Transparent except for the last ten columns.
Transparent rightEdgeOnly(std::int32_t w) {
    // True means transparent: for w = 1200, columns 0..1189 are see-through and only 1190..1199
    // stay opaque.
    return [w](std::int32_t x, std::int32_t) { return x < w - 10; };
}

class ParallaxBackgroundTest : public ::testing::Test {
protected:
    // The landscape's five widths: layer 0 opaque and red, the nearer ones
    // blue and opaque only along their right edge.
    Bytes landscape() const {
        Bytes out = record(dataformat::tag::kLayerCount, u32le(5));
        for (std::int32_t w : kWidths) {
            // Only the 2500-wide layer 0 is opaque everywhere, so wherever a nearer layer is
            // transparent, a hit falls through to layer 0.
            out = concat({out, w == 2500 ? image(w, kHeight, red) : image(w, kHeight, blue, rightEdgeOnly(w))});
        }
        return out;
    }

    bool load(const Bytes& data) {
        Entry entry(data);
        return background_.load(entry.stream(), device_.get());
    }

    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat32);
    ParallaxBackground background_;
};

TEST_F(ParallaxBackgroundTest, LoadsLayersInFileOrderWithTheirFactors) {
    ASSERT_TRUE(load(landscape()));
    ASSERT_EQ(background_.layerCount(), 5);
    EXPECT_EQ(background_.widestLayerWidth(), 2500);
    auto target = device_->createSurface(640, 480);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(background_.layer(i)->width(), kWidths[i]);
        platform::Rect view{0, 0, 640, 480};
        // The returned factor is (width - 640) / (widest - 640): 1.0 for layer 0 and 560 / 1860
        // for the 1200-wide layer 4.
        const float expected = static_cast<float>(kWidths[i] - 640) / 1860.0f;
        EXPECT_FLOAT_EQ(background_.drawLayer(target.get(), &view, 0, false, i, 640, 480), expected) << i;
    }
    platform::Rect view{0, 0, 640, 480};
    // Index 5, one past the last layer, gives 1.0. Index -1 gives the nearest layer's factor, and
    // a null target gives 0.
    EXPECT_FLOAT_EQ(background_.drawLayer(target.get(), &view, 0, false, 5, 640, 480), 1.0f);
    EXPECT_FLOAT_EQ(background_.drawLayer(target.get(), &view, 0, false, -1, 640, 480), 560.0f / 1860.0f);
    EXPECT_FLOAT_EQ(background_.drawLayer(nullptr, &view, 0, false, 0, 640, 480), 0.0f);

    background_.clear();
    EXPECT_EQ(background_.layerCount(), 0);
    EXPECT_EQ(background_.widestLayerWidth(), 0);
    EXPECT_FLOAT_EQ(background_.drawLayer(target.get(), &view, 0, false, -1, 640, 480), 1.0f);
}

TEST_F(ParallaxBackgroundTest, LayersMeetAtTheirRightEdgesAtTheLargestScroll) {
    ASSERT_TRUE(load(landscape()));
    auto target = device_->createSurface(640, 480);
    // At scroll 0 the near layer's opaque columns lie at 1190..1199, beyond the view, so only red
    // shows. At 1860 layer 4 is offset by 560, so its right edge lands on column 639.
    for (std::int32_t scroll : {0, kMaxScroll}) {
        target->colorFill(nullptr, 0);
        platform::Rect view{0, 0, 640, 480};
        background_.drawLayer(target.get(), &view, scroll, false, 0, 640, 480);
        background_.drawLayer(target.get(), &view, scroll, false, 4, 640, 480);
        // Layer 4 is drawn at x = -560 at the largest scroll: its blue edge fills columns 630..639.
        const bool edgeShown = scroll == kMaxScroll;
        EXPECT_EQ(isBlue(pixelAt(*target, 639, 3)), edgeShown) << scroll;
        EXPECT_EQ(isBlue(pixelAt(*target, 630, 3)), edgeShown) << scroll;
        EXPECT_TRUE(isRed(pixelAt(*target, 629, 3))) << scroll;
        EXPECT_TRUE(isRed(pixelAt(*target, 0, 3))) << scroll;
        EXPECT_EQ(pixelAt(*target, 0, kHeight), 0u) << "drawn once, no wrap below the picture";
    }
    // The offset scales the scroll by the layer's factor: 1860 * 560 / 1860 = 560 for the
    // 1200-wide layer, while the widest layer moves one for one.
    EXPECT_EQ(background_.layerOffset(1200, kMaxScroll, 640), 560);
    EXPECT_EQ(background_.layerOffset(2500, kMaxScroll, 640), 1860);
}

TEST_F(ParallaxBackgroundTest, TrimsTheViewRectangle) {
    struct Case {
        platform::Rect in;
        bool centre;
        platform::Rect out;
    };
    // Views larger than 640 by 480 are cut to that size, centred when asked. 800 wide loses (800 -
    // 640) / 2 = 80 on each side. 801 by 600 starting at x = 10 gets left 10 + 80 = 90 and top 60.
    // Smaller views stay as they are. No layers are loaded here, so the trimming happens with
    // nothing to draw.
    const Case cases[] = {
        {{0, 0, 800, 480}, true, {80, 0, 720, 480}},
        {{0, 0, 800, 480}, false, {0, 0, 640, 480}},
        {{10, 0, 811, 600}, true, {90, 60, 730, 540}},
        {{5, 6, 600, 400}, true, {5, 6, 600, 400}},
    };
    auto target = device_->createSurface(1024, 768);
    for (const Case& c : cases) {
        platform::Rect r = c.in;
        background_.drawLayer(target.get(), &r, 0, c.centre, 0, 640, 480);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(ParallaxBackgroundTest, LayerAtFindsTheNearestOpaqueLayerAtTheDrawnScroll) {
    ASSERT_TRUE(load(landscape()));
    auto target = device_->createSurface(640, 480);
    platform::Rect view{0, 0, 640, 480};
    struct Case {
        std::int32_t scroll, x, y, layer;
    };
    // Points at x = 640 or y = 480 lie outside the view, and row 8 lies just below the 8-row
    // pictures. These, like negative coordinates, give -1.
    const Case cases[] = {
        {0, 100, 3, 0},           {0, 639, 3, 0},          {kMaxScroll, 635, 3, 4}, {kMaxScroll, 629, 3, 0},
        {kMaxScroll, 640, 3, -1}, {0, 100, 480, -1},       {0, -1, 3, -1},          {0, 100, -1, -1},
        {0, 100, kHeight, -1},     {kMaxScroll, 630, 3, 4},
    };
    for (const Case& c : cases) {
        // Layer 0 is redrawn at each case's scroll first, because layerAt uses the scroll of that
        // draw.
        background_.drawLayer(target.get(), &view, c.scroll, false, 0, 640, 480);
        EXPECT_EQ(background_.layerAt(c.x, c.y), c.layer) << c.scroll << " " << c.x << "," << c.y;
    }
}

TEST_F(ParallaxBackgroundTest, EmptyMaskMakesTheLayerOpaqueEverywhere) {
    // There is no count record and no mask, so the 640 by 4 blue layer is opaque in every pixel it
    // has. Rows 4 and below fall through to the red 700-wide layer.
    ASSERT_TRUE(load(concat({image(700, kHeight, red), image(640, 4, blue)})));
    EXPECT_EQ(background_.layerAt(0, 3), 1);
    EXPECT_EQ(background_.layerAt(639, 0), 1);
    EXPECT_EQ(background_.layerAt(639, 5), 0) << "below the nearer, shorter layer";
}

TEST_F(ParallaxBackgroundTest, FailuresKeepTheLayersReadSoFar) {
    const Bytes layer = image(700, kHeight, red);
    const Bytes badJpeg = record(dataformat::tag::kJpeg, Bytes{0xFF, 0xD8, 0x00, 0x01});
    struct Case {
        const char* what;
        Bytes data;
        bool ok;
        std::int32_t layers;
        const char* text;
    };
    // A layer count, even 0xFFFFFFFF, does not limit what is read. Unknown tags and a picture
    // without a mask record still load. A mask before any picture fails and keeps nothing. A
    // broken picture after a good one fails yet leaves two layers. A record running past the end
    // keeps the one layer before it.
    const Case cases[] = {
        {"no records", Bytes{}, false, 0, "could not start block"},
        {"only PI", record(dataformat::tag::kLayerCount, u32le(5)), false, 0, "could not start block"},
        {"PI claiming four billion layers", concat({record(dataformat::tag::kLayerCount, u32le(0xFFFFFFFF)), layer}), true, 1, ""},
        {"unknown records skipped", concat({record("ZZ", Bytes(3, 9)), layer, record("QQ")}), true, 1, ""},
        {"picture without a mask record", record(dataformat::tag::kJpeg, fixture::encodeJpeg(700, 4, red)), true, 1, ""},
        {"mask before any picture", concat({record(dataformat::tag::kMask, fixture::encodeMask(8, 8, [](std::int32_t, std::int32_t) { return false; })), layer}), false, 0, ""},
        {"broken picture", concat({layer, badJpeg}), false, 2, ""},
        {"record running past the end", concat({layer, fixture::ByteWriter().recordHeader("ZZ", 5000).take()}), false,
         1, ""},
    };
    for (const Case& c : cases) {
        // Cleared before each case, because a load without clear appends to the layers already
        // held.
        background_.clear();
        EXPECT_EQ(load(c.data), c.ok) << c.what;
        EXPECT_EQ(background_.layerCount(), c.layers) << c.what;
        EXPECT_EQ(background_.failureText(), c.text) << c.what;
    }
    EXPECT_FALSE(background_.load(nullptr, device_.get()));
    Entry entry(layer);
    EXPECT_FALSE(background_.load(entry.stream(), nullptr));
}

TEST_F(ParallaxBackgroundTest, SecondLoadWithoutClearAppendsFreshLayers) {
    // The blue picture is transparent from column 10 onwards, so column 20 tells a masked layer
    // from an unmasked one.
    const Bytes file = concat({image(900, kHeight, red), image(700, kHeight, blue, [](std::int32_t x, std::int32_t) {
                                   return x >= 10;
                               })});
    ASSERT_TRUE(load(file));
    ASSERT_TRUE(load(file));
    // Each load appends two layers: 0 and 2 are the unmasked red pictures, and 1 and 3 the masked
    // blue ones.
    ASSERT_EQ(background_.layerCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_FALSE(background_.layer(i)->isEmpty()) << i;
    // The second set's masks went to the second set: layer 3 is masked, layer 2 is not.
    EXPECT_FALSE(background_.layer(3)->isOpaqueAt(20, 3));
    EXPECT_TRUE(background_.layer(2)->isOpaqueAt(20, 3));
    EXPECT_FALSE(background_.layer(1)->isOpaqueAt(20, 3));
}

TEST_F(ParallaxBackgroundTest, LandscapeNoWiderThanTheViewStandsStill) {
    ASSERT_TRUE(load(concat({image(640, kHeight, red), image(600, kHeight, blue)})));
    auto target = device_->createSurface(640, 480);
    platform::Rect view{0, 0, 640, 480};
    // The widest layer is exactly 640 wide, so widest - 640 is zero and the factor is 0: scroll
    // 300 moves nothing. Layer 1, 600 wide, covers x = 10 but not x = 620.
    EXPECT_FLOAT_EQ(background_.drawLayer(target.get(), &view, 300, false, 0, 640, 480), 0.0f);
    EXPECT_EQ(background_.layerAt(620, 3), 0);
    EXPECT_EQ(background_.layerAt(10, 3), 1);
}

// A frame begun with beginFrame leaves out what nearer layers cover; the
// picture must be the one drawn in full, grey and all, whatever the scroll.
TEST_F(ParallaxBackgroundTest, AFrameOfCutLayersShowsWhatAFrameOfWholeLayersShows) {
    constexpr std::int32_t h = 480;
    const auto ramp = [](std::int32_t x, std::int32_t y) {
        return fixture::Rgb{static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x + y)};
    };
    // Hills: transparent above a wavy line that sits lower for nearer layers.
    const auto hills = [](std::int32_t layer) {
        return [layer](std::int32_t x, std::int32_t y) { return y < 120 + 60 * layer + (x / 9) % 50; };
    };
    // Opaque except for columns 1001..1009 of rows 0..4. At scroll 1001, with layer 0 moving one
    // for one, those columns land on screen columns 0..8.
    const auto holeInTheSky = [](std::int32_t x, std::int32_t y) { return x > 1000 && x < 1010 && y < 5; };
    struct Case {
        const char* what;
        Bytes data;
        bool coversAll;
    } cases[] = {
        {"opaque far layer", concat({record("PI", u32le(5)), image(2500, h, ramp), image(2350, h, blue, hills(1)),
                                     image(2000, h, ramp, hills(2)), image(1800, h, red, hills(3)),
                                     image(1200, h, ramp, hills(4))}),
         true},
        {"a hole in the far layer", concat({record("PI", u32le(3)), image(2500, h, ramp, holeInTheSky),
                                            image(2000, h, blue, hills(1)), image(1200, h, ramp, hills(3))}),
         false},
        {"nearer layers too short to cover", concat({record("PI", u32le(3)), image(2500, h, ramp),
                                                     image(2000, 400, blue, hills(1)), image(1200, h - 1, red)}),
         true},
    };
    auto whole = device_->createSurface(640, 480);
    auto cut = device_->createSurface(640, 480);
    for (const Case& c : cases) {
        background_.clear();
        ASSERT_TRUE(load(c.data)) << c.what;
        for (std::int32_t scroll : {0, 777, 1001, kMaxScroll}) {
            const auto drawFrame = [&](platform::VideoSurface* target, bool begin) {
                platform::Rect view{0, 0, 640, 480};
                // Full cover is expected only for the cases marked coversAll. In the third case,
                // layer 0 alone is opaque over the whole 640 by 480 view. When covered, the grey
                // fill is skipped, so any pixel left uncovered would differ from the whole frame.
                bool covered = begin && background_.beginFrame(view, scroll, 5, 640, 480);
                EXPECT_EQ(covered, begin && c.coversAll) << c.what << " " << scroll;
                if (!covered) Surface::fillGrey(target, &view);
                // Indexes past the loaded layers are drawn too, so both frames make the same calls
                // whatever the layer count.
                for (std::int32_t i = 0; i <= 5; ++i) {
                    background_.drawLayer(target, &view, scroll, false, i, 640, 480);
                    // A figure between the layers, low enough to be covered by the nearer ones.
                    const platform::Rect figure{40 + 90 * i, 300 + 20 * i, 80 + 90 * i, 340 + 20 * i};
                    target->colorFill(&figure, 0x00FF00FFu + static_cast<std::uint32_t>(i));
                }
            };
            drawFrame(whole.get(), false);
            drawFrame(cut.get(), true);
            EXPECT_TRUE(samePixels(*whole, *cut)) << c.what << " at scroll " << scroll;
        }
    }
}

}  // namespace
