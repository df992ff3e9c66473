/*
 * Draws a highscore table into a recording target and reads the frame back as text. Each recorded
 * transfer's source cell in the font sheet becomes its character, and transfers are grouped by the
 * destination's top edge. The tests use this to check layout, right alignment, the blink of a new
 * score and cursor, the one-time offer of a score, and the curtain's timing. A manual clock drives
 * both the blink and the curtain, including across the 32-bit wrap of the tick count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "display/font.h"
#include "display/recording_target.h"
#include "fakes/manual_clock.h"
#include "highscore/highscore_table.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "table_owner.h"

namespace {

// Big-font metrics: 23x37 cells with 2-pixel gaps in 13 columns, pen advance 18.
constexpr std::int32_t kAdvance = 18;
// A space is only an advance with no transfer, so read-back text has no spaces, but the glyphs
// after a space are shifted by this amount.
constexpr std::int32_t kSpaceAdvance = 10;
const platform::Rect kClip{0, 0, 640, 480};

// The glyph a font transfer copied, from its cell in the sheet.
char glyphAt(const platform::Rect& source) {
    static const char kCells[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.:,|-";
    // Cells are 25 pixels apart across and 39 down after a 2-pixel margin, 13 to a row: a source
    // at left 52, top 41 gives 1 * 13 + 2 = 15, the letter 'P'. Anything outside the 67 cells
    // reads as '?', which no expectation contains.
    const std::int32_t n = (source.top - 2) / 39 * 13 + (source.left - 2) / 25;
    return n >= 0 && n < 67 ? kCells[n] : '?';
}

// What the frame wrote, line by line: y -> (x of the first glyph, the glyphs).
struct Line {
    std::int32_t x = -1;
    std::string text;
};

class HighscoreDrawingTest : public ::testing::Test {
protected:
    HighscoreDrawingTest() {
        owner.font.setMetrics(2, 2, 23, 37, 2, 2, kAdvance, kSpaceAdvance);
        // The sheet is exactly 13 cells of 25 plus the margin wide (327) and 6 rows of 39 plus the
        // margin high (236).
        owner.font.sheet().create(327, 236, device.get());
        table.setOwner(&owner);
    }

    std::map<std::int32_t, Line> drawUncovered() {
        // Setting revealX to 630 is how these tests get the table drawn uncovered; a line's x
        // comes from its first transfer, so glyphs are assumed to be transferred left to right.
        table.revealX = 630;
        RecordingTarget target;
        table.draw(&target, &kClip, clock);
        std::map<std::int32_t, Line> lines;
        for (const auto& t : target.transfers) {
            Line& line = lines[t.dest.top];
            if (line.x < 0) line.x = t.dest.left;
            line.text += glyphAt(t.source);
        }
        return lines;
    }

    ManualClock clock{600};  // an even blink phase: nothing blinks
    std::unique_ptr<platform::VideoDevice> device = platform::createOffscreenDevice(platform::kFormat565);
    TableOwner owner;
    HighscoreTable table;
};

TEST_F(HighscoreDrawingTest, RowsStandUnderTheTitleWithScoresRightAligned) {
    auto lines = drawUncovered();
    // The title is centred on 320 and is the only line with its top at 10.
    EXPECT_EQ(lines[10].text, "DerHighscore");
    EXPECT_EQ(lines[10].x, 320 - 110);
    ASSERT_EQ(lines.size(), 10u) << "the title and nine rows, nothing blinking";
    const char* names[] = {"Quillon", "Fenna", "Pavel", "Dorle", "Selma", "Kerwin", "Lumar", "Ostin", "Velko"};
    for (int i = 0; i < 9; ++i) {
        // Rows stand 38 pixels apart from y 80, each name at x 40 followed by its score, with no
        // space transferred between them.
        const Line& row = lines[80 + 38 * i];
        const std::string score = std::to_string(900 - 100 * i);
        EXPECT_EQ(row.text, names[i] + score) << i;
        EXPECT_EQ(row.x, 40) << i;
    }
    // The score's right edge stays 40 pixels from the right, whatever its length.
    table.scores[0] = 12345;
    table.scores[1] = 7;
    RecordingTarget target;
    table.draw(&target, &kClip, clock);
    std::map<std::int32_t, std::int32_t> lastGlyph;
    for (const auto& t : target.transfers) lastGlyph[t.dest.top] = std::max(lastGlyph[t.dest.top], t.dest.left);
    // For the five-digit 12345 and the single 7 alike, the last glyph starts one advance before
    // 600, which is right alignment 40 pixels from the edge.
    EXPECT_EQ(lastGlyph[80], 640 - 40 - kAdvance);
    EXPECT_EQ(lastGlyph[80 + 38], 640 - 40 - kAdvance);
}

TEST_F(HighscoreDrawingTest, TheOfferIsMadeOnceOnTheFirstUncoveredFrame) {
    table.newScore = 950;
    RecordingTarget covered;
    table.draw(&covered, &kClip, clock);
    EXPECT_EQ(table.editRow, -1) << "no offer while the curtain covers the table";
    drawUncovered();
    drawUncovered();
    EXPECT_EQ(table.scores[0], 950);
    EXPECT_EQ(table.scores[1], 900) << "a second frame does not offer the score again";
    EXPECT_EQ(table.editRow, 0);

    // setDefaults restores the built-in rows; a newScore of 0 makes no offer even though it beats
    // the -5 put into the last row.
    table.setDefaults();
    table.newScore = 0;  // the screen was entered with Escape
    table.scores[8] = -5;
    drawUncovered();
    EXPECT_EQ(table.editRow, -1);
    EXPECT_EQ(table.scores[8], -5);
}

TEST_F(HighscoreDrawingTest, TheNewScoreAndTheCursorBlinkTogether) {
    table.newScore = 150;
    drawUncovered();  // the offer: row 8, being edited
    table.onChar('A');
    table.onChar(' ');
    table.onChar('b');
    struct Case {
        std::uint32_t tick;
        bool shown;
    } cases[] = {{299, false}, {300, true}, {599, true}, {600, false}, {900, true}};
    for (const auto& c : cases) {
        clock.set(c.tick);
        auto lines = drawUncovered();
        // While shown, the new score has its own line at y 440, centred: three digits give 320 -
        // 27 = 293.
        EXPECT_EQ(lines.count(440) == 1, c.shown) << c.tick;
        if (!c.shown) {
            EXPECT_EQ(lines[80 + 38 * 8].text, "Ab150") << "no cursor at tick " << c.tick;
            continue;
        }
        EXPECT_EQ(lines[440].text, "150");
        EXPECT_EQ(lines[440].x, 320 - 3 * kAdvance / 2);
        // "A b" is 18 + 10 + 18 wide; the cursor stands right behind it.
        RecordingTarget target;
        table.draw(&target, &kClip, clock);
        bool cursorSeen = false;
        for (const auto& t : target.transfers) {
            if (glyphAt(t.source) != '|') continue;
            cursorSeen = true;
            EXPECT_EQ(t.dest.left, 40 + 2 * kAdvance + kSpaceAdvance);
            EXPECT_EQ(t.dest.top, 80 + 38 * 8);
        }
        EXPECT_TRUE(cursorSeen) << c.tick;
    }
}

TEST_F(HighscoreDrawingTest, TheFirstNineFramesShowTheCapturedPicture) {
    // With a captured picture, each of the first nine draws is a single copy of exactly the clip
    // rectangle from it, with nothing of the table.
    table.capturedFrame = device->createSurface(640, 480);
    const platform::Rect clip{0, 0, 320, 240};
    for (int frame = 1; frame <= 9; ++frame) {
        RecordingTarget target;
        table.draw(&target, &clip, clock);
        ASSERT_EQ(target.transfers.size(), 1u) << frame;
        EXPECT_TRUE(target.transfers[0].dest == clip);
        EXPECT_TRUE(target.transfers[0].source == clip);
    }
    RecordingTarget tenth;
    table.draw(&tenth, &clip, clock);
    EXPECT_TRUE(tenth.transfers.empty()) << "the curtain starts; its first column has not moved yet";
    // The curtain's start is stamped with the clock at the tenth draw, 600 here.
    EXPECT_EQ(table.revealStart, 600u);
}

TEST_F(HighscoreDrawingTest, TheCurtainUncoversTheTableAlsoAcrossTheTickWrap) {
    // The second start lies 500 ms before the wrap, so the curtain runs across it; the 400-frame
    // cap stops a curtain that never finishes instead of hanging.
    for (const std::uint32_t start : {5000u, 0xFFFFFFFFu - 500u}) {
        clock.set(start);
        table.resetEntry();
        std::int32_t frames = 0;
        while (!table.isUncovered() && frames < 400) {
            RecordingTarget target;
            table.draw(&target, &kClip, clock);
            clock.advance(16);
            ++frames;
        }
        // Half a turn of the sine for the first column, 63 columns of 20 ms lag.
        EXPECT_TRUE(table.isUncovered()) << "started at " << start;
        // The expected total is 144 + 1257 + 1260 = 2661 ms, allowed to be off by 64 ms, four
        // frames of 16.
        EXPECT_NEAR(frames * 16, 9 * 16 + 1257 + 63 * 20, 64) << "started at " << start;
    }
}

}  // namespace
