/*
 * Tests SpriteAnimation, whose frames come from a frame count record, a timing record and one
 * picture-and-mask pair per frame. The frames are then chosen by time, placed by hotspot, drawn,
 * hit-tested and mirrored. Each timing word holds a duration and may also hold a hotspot. Mirrored
 * frames exist only after buildMirrored, and a new load drops them. The mirror check runs in four
 * pixel formats.
 */
#include "archive/data_format.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "world/sprite_animation.h"

#include <gtest/gtest.h>

#include "fakes/headless_video.h"
#include "world_fixture.h"

namespace {

using namespace worldtest;

class SpriteAnimationTest : public ::testing::Test {
protected:
    bool load(SpriteAnimation& a, const Bytes& data) {
        Entry entry(data);
        return a.load(entry.stream(), device_.get());
    }

    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat32);
};

TEST_F(SpriteAnimationTest, FrameAtCountsBoundariesToTheEarlierFrame) {
    SpriteAnimation a;
    ASSERT_TRUE(load(a, animationBlock({150, 100, 100})));
    ASSERT_EQ(a.totalDuration(), 350);
    // Durations 150, 100 and 100 end frames at 150, 250 and 350, and a time equal to an end still
    // belongs to that frame. Time wraps by the total: 500 is 150 into the loop (frame 0), and 851
    // is 151 (frame 1).
    const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0},   {150, 0}, {151, 1}, {250, 1}, {251, 2},
                                                           {349, 2}, {350, 0}, {500, 0}, {851, 1}};
    for (const auto& c : cases) EXPECT_EQ(a.frameAt(c.first), c.second) << "t = " << c.first;

    SpriteAnimation timeless;
    ASSERT_TRUE(load(timeless, animationBlock({0, 0})));
    // With a total of zero, every time gives frame 0 instead of a wrap by zero.
    EXPECT_EQ(timeless.totalDuration(), 0);
    EXPECT_EQ(timeless.frameAt(123), 0);
}

TEST_F(SpriteAnimationTest, HotspotDefaultsToCentreUnlessTheWordCarriesOne) {
    // Duration 150 sits in the low bits, 18 from bit 12 and 35 from bit 22, giving a hotspot of
    // (35, 18). Frame 0's plain word keeps the default centre of the 41 by 23 picture: (41 / 2, 23
    // / 2) = (20, 11).
    const std::uint32_t explicitWord = 150 + 18 * (1u << 12) + 35 * (1u << 22);
    SpriteAnimation a;
    ASSERT_TRUE(load(a, animationBlock({150, explicitWord}, 41, 23)));
    ASSERT_EQ(a.frameCount(), 2);
    EXPECT_EQ(a.frame(0)->duration(), 150);
    EXPECT_EQ(a.frame(0)->hotspotX(), 20);
    EXPECT_EQ(a.frame(0)->hotspotY(), 11);
    EXPECT_EQ(a.frame(1)->duration(), 150);
    EXPECT_EQ(a.frame(1)->hotspotX(), 35);
    EXPECT_EQ(a.frame(1)->hotspotY(), 18);

    // Centred on (100, 200): the picture's top-left is at (100 - 20, 200 - 11).
    std::int32_t x = -1;
    std::int32_t y = -1;
    // The centred position shifts by the hotspot's distance from the centre: x = 100 + 35 - 20 =
    // 115 and y = 200 + 18 - 11 = 207.
    a.hotspot(100, 200, 1, false, x, y);
    EXPECT_EQ(x, 100 + 35 - 20);
    EXPECT_EQ(y, 200 + 18 - 11);
    x = y = -7;
    // Frame 2 does not exist and no mirrored set is built yet, so both calls leave x and y
    // untouched.
    a.hotspot(100, 200, 2, false, x, y);
    a.hotspot(100, 200, 0, true, x, y);
    EXPECT_EQ(x, -7) << "no such frame leaves the outputs alone";
    EXPECT_EQ(y, -7);

    a.buildMirrored(device_.get());
    // Mirrored, the hotspot is measured from the other edge, 41 - 35 = 6, so x = 100 + 6 - 20 = 86
    // while y stays 207.
    a.hotspot(100, 200, 1, true, x, y);
    EXPECT_EQ(x, 100 + (41 - 35) - 20);
    EXPECT_EQ(y, 200 + 18 - 11);
    // The duration and hotspot y in the low 22 bits carry over to the mirrored word. Only the bits
    // from 22 up change.
    EXPECT_EQ(a.mirroredFrame(1)->timing & 0x3FFFFF, explicitWord & 0x3FFFFF);
}

TEST_F(SpriteAnimationTest, DamagedBlocksFailAndShortPicturesEndTheFrames) {
    const Bytes one = image(8, 6, red);
    const Bytes jpegOnly = record(dataformat::tag::kJpeg, fixture::encodeJpeg(8, 6, red));
    struct Case {
        const char* what;
        Bytes data;
        bool ok;
        std::int32_t frames;
    };
    // Missing, short or zero frame counts fail with no frames. So do timing records with fewer
    // words than the count, or longer than the entry. Pictures that run out early or lack a mask
    // only end the list, keeping the frames before them.
    const Case cases[] = {
        {"records before FC and TI are skipped",
         concat({record("XX", Bytes(7, 1)), record(dataformat::tag::kFrameCount, u32le(2)), record("YY"), record(dataformat::tag::kTimings, words({5, 6, 7})), one,
                 one}),
         true, 2},
        {"pictures cut short keep the frames read", concat({record(dataformat::tag::kFrameCount, u32le(3)), record(dataformat::tag::kTimings, words({5, 6, 7})), one}),
         true, 1},
        {"a picture without its mask ends the frames",
         concat({record(dataformat::tag::kFrameCount, u32le(2)), record(dataformat::tag::kTimings, words({5, 6})), one, jpegOnly}), true, 1},
        {"frame count 0", concat({record(dataformat::tag::kFrameCount, u32le(0)), record(dataformat::tag::kTimings), one}), false, 0},
        {"no FC", concat({record(dataformat::tag::kTimings, words({5})), one}), false, 0},
        {"FC cut short", record(dataformat::tag::kFrameCount, Bytes{1, 0}), false, 0},
        {"no TI", concat({record(dataformat::tag::kFrameCount, u32le(1)), one}), false, 0},
        {"TI shorter than the frame count", concat({record(dataformat::tag::kFrameCount, u32le(2)), record(dataformat::tag::kTimings, words({5})), one, one}),
         false, 0},
        {"frame count of four billion", concat({record(dataformat::tag::kFrameCount, u32le(0xFFFFFFFF)), record(dataformat::tag::kTimings, words({5})), one}),
         false, 0},
        {"TI claiming more than the entry holds",
         concat({record(dataformat::tag::kFrameCount, u32le(0x10000000)), fixture::ByteWriter().recordHeader(dataformat::tag::kTimings, 0xFFFFFFF0).take()}),
         false, 0},
        {"empty entry", Bytes{}, false, 0},
    };
    for (const Case& c : cases) {
        SpriteAnimation a;
        EXPECT_EQ(load(a, c.data), c.ok) << c.what;
        EXPECT_EQ(a.frameCount(), c.frames) << c.what;
    }
    SpriteAnimation a;
    EXPECT_FALSE(a.load(nullptr, device_.get()));
    Entry entry(animationBlock({5}));
    EXPECT_FALSE(a.load(entry.stream(), nullptr));
}

TEST_F(SpriteAnimationTest, LoadStartsOverAndClearEmpties) {
    SpriteAnimation a;
    ASSERT_TRUE(load(a, animationBlock({10, 20, 30})));
    a.buildMirrored(device_.get());
    ASSERT_TRUE(a.isMirroredBuilt());
    ASSERT_TRUE(load(a, animationBlock({40})));
    EXPECT_EQ(a.frameCount(), 1);
    EXPECT_EQ(a.totalDuration(), 40);
    // The second load dropped the mirrored set built for the old frames.
    EXPECT_FALSE(a.isMirroredBuilt());
    a.clear();
    EXPECT_EQ(a.frameCount(), 0);
    EXPECT_EQ(a.totalDuration(), 0);
    EXPECT_EQ(a.frame(0), nullptr);
}

TEST_F(SpriteAnimationTest, DrawsCentredAndRefusesMirroredFramesNotYetBuilt) {
    SpriteAnimation a;
    ASSERT_TRUE(load(a, concat({record(dataformat::tag::kFrameCount, u32le(1)), record(dataformat::tag::kTimings, words({100})), image(20, 10, redThenBlue(20))})));
    auto target = device_->createSurface(64, 48);
    ASSERT_TRUE(target);
    target->colorFill(nullptr, 0);
    const platform::Rect view{0, 0, 64, 48};

    // Index 1 is past the only frame, so draw succeeds with nothing drawn. An unbuilt mirrored
    // frame, a null target or a null view rect makes it fail.
    EXPECT_TRUE(a.draw(target.get(), &view, 30, 20, 1, false)) << "past the last frame: nothing to draw";
    EXPECT_EQ(pixelAt(*target, 30, 20), 0u);
    EXPECT_FALSE(a.draw(target.get(), &view, 30, 20, 0, true)) << "mirrored before it was built";
    EXPECT_FALSE(a.draw(nullptr, &view, 30, 20, 0, false));
    EXPECT_FALSE(a.draw(target.get(), nullptr, 30, 20, 0, false));

    // Centred on (30, 20): columns 20..39, rows 15..24.
    ASSERT_TRUE(a.draw(target.get(), &view, 30, 20, 0, false));
    EXPECT_TRUE(isRed(pixelAt(*target, 20, 15)));
    EXPECT_TRUE(isBlue(pixelAt(*target, 39, 24)));
    EXPECT_EQ(pixelAt(*target, 19, 15), 0u);
    EXPECT_EQ(pixelAt(*target, 40, 24), 0u);
    EXPECT_EQ(pixelAt(*target, 20, 25), 0u);

    a.buildMirrored(device_.get());
    ASSERT_TRUE(a.draw(target.get(), &view, 30, 20, 0, true));
    // Mirrored in place, the blue half now starts at column 20 and the red half ends at column 39.
    EXPECT_TRUE(isBlue(pixelAt(*target, 20, 15)));
    EXPECT_TRUE(isRed(pixelAt(*target, 39, 24)));
}

TEST_F(SpriteAnimationTest, OpaqueAtFollowsTheMaskAndAnEmptyMaskHitsTheWholeFrame) {
    // Transparent in the left 4 columns only.
    const Bytes masked = image(10, 8, red, [](std::int32_t x, std::int32_t) { return x < 4; });
    SpriteAnimation a;
    ASSERT_TRUE(load(a, concat({record(dataformat::tag::kFrameCount, u32le(2)), record(dataformat::tag::kTimings, words({50, 50})), masked, image(10, 8, red)})));
    // Centred on (100, 50): the frame covers 95..104 by 46..53.
    struct Case {
        std::int32_t index, px, py;
        bool opaque;
    };
    // Columns 95..98 are masked, so 99 is the first opaque one. Frame 1's empty mask leaves only
    // its bounds to decide. Index 2 is past the frames.
    const Case cases[] = {
        {0, 98, 50, false}, {0, 99, 50, true},  {0, 104, 53, true}, {0, 105, 50, false},
        {1, 95, 46, true},  {1, 104, 53, true}, {1, 94, 50, false}, {1, 100, 54, false},
        {2, 100, 50, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(a.opaqueAt(100, 50, c.index, c.px, c.py, false), c.opaque)
            << "frame " << c.index << " at " << c.px << "," << c.py;
    }
    EXPECT_FALSE(a.opaqueAt(100, 50, 0, 104, 50, true)) << "no mirrored frames yet";
    a.buildMirrored(device_.get());
    // After the flip the transparent columns sit at 101..104, so column 100 is opaque.
    EXPECT_TRUE(a.opaqueAt(100, 50, 0, 100, 50, true));
    EXPECT_FALSE(a.opaqueAt(100, 50, 0, 101, 50, true));
    EXPECT_FALSE(a.opaqueAt(100, 50, 0, 104, 50, true));
}

// Frames wider than one tile must turn round as a whole, in every pixel format.
TEST(SpriteAnimationMirror, FlipsPicturesAndMasksInEveryFormat) {
    const platform::PixelFormat formats[] = {platform::kFormat565, platform::kFormat555, platform::kFormat24,
                                             platform::kFormat32};
    const std::int32_t w = 700;
    const Bytes frame = image(w, 4, redThenBlue(w), [](std::int32_t x, std::int32_t) { return x < 100; });
    for (const auto& format : formats) {
        auto device = platform::createOffscreenDevice(format);
        SpriteAnimation a;
        Entry entry(concat({record(dataformat::tag::kFrameCount, u32le(1)), record(dataformat::tag::kTimings, words({90})), frame}));
        ASSERT_TRUE(a.load(entry.stream(), device.get()));
        a.buildMirrored(device.get());
        ASSERT_TRUE(a.isMirroredBuilt());
        const Surface& plain = a.frame(0)->surface;
        const Surface& flipped = a.mirroredFrame(0)->surface;
        ASSERT_EQ(flipped.width(), w);
        // The sampled columns straddle the masked edge at 100, the middle at 350 and column 640,
        // and each is compared with its mirror column w - 1 - x.
        for (std::int32_t x : {0, 99, 100, 349, 350, 639, 640, 699}) {
            EXPECT_EQ(flipped.isOpaqueAt(x, 2), plain.isOpaqueAt(w - 1 - x, 2)) << format.bitCount << " bit, x " << x;
        }
        // The mirrored hotspot is measured from the other edge: 700 - 350 = 350 for the default
        // centre.
        EXPECT_EQ(a.mirroredFrame(0)->hotspotX(), w - a.frame(0)->hotspotX());
    }
}

}  // namespace
