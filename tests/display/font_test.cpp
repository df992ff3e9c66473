/*
 * Tests Font on an offscreen 565 device, with sheets sized as the game's two font sheets,
 * recording each glyph copy through RecordingTarget instead of drawing it. textWidth and drawText
 * advance a pen glyph by glyph; drawText issues one keyed transfer per drawable glyph. Characters
 * without a glyph move the pen but produce no transfer. With a clock, drawText shifts each glyph
 * down by wobbleOffset, read from the clock afresh for that glyph and from the glyph's x.
 */
#include "display/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/recording_target.h"
#include "fakes/manual_clock.h"
#include "platform/clock.h"
#include "platform/sdl/sdl_video_offscreen_device.h"

namespace {

const platform::Rect kClip{0, 0, 640, 480};

class FontTest : public ::testing::Test {
protected:
    FontTest() {
        // From the widths below, the small font advances 12 per glyph and 5 per space, the big
        // font 18 and 10.
        big_.setMetrics(2, 2, 23, 37, 2, 2, 18, 10);
        small_.setMetrics(0, 0, 16, 26, 0, 0, 12, 5);
        // 208x130 holds 13 by 5 cells of 16x26; the packer test refuses a big sheet that is not
        // 327x236.
        small_.sheet().create(208, 130, device_.get());
        big_.sheet().create(327, 236, device_.get());
    }

    std::unique_ptr<platform::VideoDevice> device_ = platform::createOffscreenDevice(platform::kFormat565);
    Font big_;
    Font small_;
};

TEST_F(FontTest, TextWidthCountsAdvances) {
    // Six glyphs of 12 give 72, and six of 18 give 108.
    EXPECT_EQ(small_.textWidth("SCORE:"), 72);
    EXPECT_EQ(big_.textWidth("SCORE:"), 108);
    EXPECT_EQ(small_.textWidth("A \xE4"), 12 + 5 + 12);  // glyph-less but not a space: a full advance
    EXPECT_EQ(small_.textWidth(nullptr), 0);
}

TEST_F(FontTest, PenMovesBySpaceAdvanceForCharactersWithoutGlyph) {
    RecordingTarget target;
    // The pen goes 10, +12 for A, +5 each for the two glyph-less characters, so B lands at 32 and
    // C, after B's 12 and the space's 5, at 49.
    small_.drawText(&target, &kClip, 10, 40, "A\xE4\xFC" "B C");
    ASSERT_EQ(target.transfers.size(), 3u);
    EXPECT_EQ(target.transfers[0].dest.left, 10);
    EXPECT_EQ(target.transfers[1].dest.left, 10 + 12 + 5 + 5);
    EXPECT_EQ(target.transfers[2].dest.left, 10 + 12 + 5 + 5 + 12 + 5);
    for (const auto& t : target.transfers) {
        EXPECT_EQ(t.dest.top, 40);
        EXPECT_EQ(t.flags, platform::kBltKeySource);
    }
    // "B" is cell 1: one cell to the right in the small sheet.
    EXPECT_TRUE(target.transfers[1].source == (platform::Rect{16, 0, 32, 26}));
}

TEST_F(FontTest, BarAndDashLieBelowTheSmallSheet) {
    RecordingTarget target;
    // Neither dash nor bar is drawn from the small sheet, yet each moves the pen by 12, so z alone
    // is copied, at 24.
    small_.drawText(&target, &kClip, 0, 0, "-|z");
    ASSERT_EQ(target.transfers.size(), 1u);
    EXPECT_EQ(target.transfers[0].dest.left, 24);
    big_.drawText(&target, &kClip, 0, 100, "-|");
    // The big sheet does hold both, adding two transfers to the one already recorded.
    EXPECT_EQ(target.transfers.size(), 3u);
    EXPECT_FALSE(small_.drawGlyph(&target, &kClip, 0, 0, ' '));
    // drawGlyph reports whether the character has a glyph; a null target still returns true for A.
    EXPECT_TRUE(small_.drawGlyph(nullptr, &kClip, 0, 0, 'A'));
}

TEST_F(FontTest, WobbleStaysInItsBandAndRepeatsAlongTheText) {
    // 429 ticks by 93 x positions, all inside 0..20.
    for (std::uint32_t t = 0; t < 3000; t += 7) {
        for (std::int32_t x = -300; x < 900; x += 13) {
            const std::int32_t dy = Font::wobbleOffset(t, x);
            ASSERT_GE(dy, 0);
            ASSERT_LE(dy, 20);
        }
    }
    // The phase wraps with the tick: 0xFFFFFFF0 + 5 * 10 is 34, and (sin(0.17) + 1) * 10 = 11.69.
    EXPECT_EQ(Font::wobbleOffset(0xFFFFFFF0u, 10), Font::wobbleOffset(34u, 0));
    EXPECT_EQ(Font::wobbleOffset(0xFFFFFFF0u, 10), 11);

    RecordingTarget target;
    // 12 + 43 spaces of 5 + 12 + 12 puts the fourth glyph 251 pixels behind the first.
    const std::string text = "A" + std::string(43, ' ') + "AAA";
    ManualClock clock(123456);
    small_.drawText(&target, &kClip, 20, 100, text.c_str(), &clock);
    ASSERT_EQ(target.transfers.size(), 4u);
    EXPECT_EQ(target.transfers[3].dest.left - target.transfers[0].dest.left, 251);
    // At 251 pixels apart the wave is back within one pixel of its height at the first glyph.
    EXPECT_LE(std::abs(target.transfers[3].dest.top - target.transfers[0].dest.top), 1);
    EXPECT_EQ(target.transfers[0].dest.top, 100 + Font::wobbleOffset(123456, 20));
}

// The wave travels while a line is drawn: each glyph reads the clock anew.
TEST_F(FontTest, WobbleReadsTheClockForEveryGlyph) {
    class SteppingClock final : public platform::Clock {
    public:
        // Each call adds 300 before returning, so the first glyph reads 300 and the second 600.
        std::uint32_t tickCount() override { return tick_ += 300; }
        void sleep(std::uint32_t) override {}

    private:
        std::uint32_t tick_ = 0;
    } clock;
    RecordingTarget target;
    small_.drawText(&target, &kClip, 20, 100, "AA", &clock);
    ASSERT_EQ(target.transfers.size(), 2u);
    EXPECT_EQ(target.transfers[0].dest.top, 100 + Font::wobbleOffset(300, 20));
    // The second glyph sits at x 20 + 12 = 32, so both the tick and the position differ from the
    // first.
    EXPECT_EQ(target.transfers[1].dest.top, 100 + Font::wobbleOffset(600, 32));
}

}  // namespace
