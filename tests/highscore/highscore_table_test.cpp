/*
 * Tests how the highscore table takes a new score, goes back to its built-in rows, accepts a typed
 * name and lifts the curtain that hides it. Each test sets `newScore` and calls `makeOffer`, then
 * reads the table's fields directly: the rows, `editRow` and `editY`. Typing and drawing both
 * depend on `revealX`. `onChar` ignores keys until `uncover` moves it, and `draw` moves it forward
 * with the time of a `ManualClock`.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/font.h"
#include "fakes/manual_clock.h"
#include "highscore/highscore_table.h"
#include "platform/sdl/sdl_video_offscreen_device.h"
#include "table_owner.h"
#include "platform/video_system.h"

namespace {

class HighscoreTableTest : public ::testing::Test {
protected:
    // Every table belongs to the same fake owner, whose picture is 640x480 and whose font has no
    // glyphs.
    HighscoreTableTest() { table.setOwner(&owner); }

    // At 630 the table counts as uncovered for `onChar`, so the name-entry test can type without
    // drawing any frames.
    void uncover() { table.revealX = 630; }
    std::string name(int row) const { return table.names[row]; }

    TableOwner owner;
    HighscoreTable table;
};

TEST_F(HighscoreTableTest, ANewScoreTakesTheRowItBeats) {
    struct Case {
        std::int32_t score;
        std::int32_t row;  // -1: not entered
    } cases[] = {{950, 0}, {800, 2}, {150, 8}, {100, -1}, {50, -1}};
    for (const auto& c : cases) {
        table.setDefaults();
        table.newScore = c.score;
        table.makeOffer();
        EXPECT_EQ(table.editRow, c.row) << c.score;
        EXPECT_EQ(table.count, 9);
        if (c.row < 0) {
            EXPECT_EQ(table.scores[8], 100);
            continue;
        }
        EXPECT_EQ(table.scores[c.row], c.score);
        EXPECT_EQ(name(c.row), "");
        // The edit line's position is 38 per row below 80, so row 2 gives 80 + 76 = 156.
        EXPECT_EQ(table.editY, 80 + 38 * c.row);
        EXPECT_NE(name(8), "Velko") << "the last row drops out";
    }
    // When 950 takes row 0, every built-in row moves down one. "Quillon" goes from row 0 to row 1,
    // and "Ostin" moves into row 8 as "Velko" drops out.
    table.setDefaults();
    table.newScore = 950;
    table.makeOffer();
    EXPECT_EQ(name(1), "Quillon");
    EXPECT_EQ(name(8), "Ostin");
}

// `setDefaults` after an offer releases the kept frame surface and clears the pending edit, as
// well as restoring the built-in names and scores.
TEST_F(HighscoreTableTest, BuiltInRowsComeBackWithoutTheKeptPictureOrEditing) {
    auto device = platform::createOffscreenDevice(platform::kFormat565);
    table.capturedFrame = device->createSurface(640, 480);
    table.newScore = 950;
    table.makeOffer();
    table.setDefaults();
    EXPECT_EQ(table.capturedFrame, nullptr);
    EXPECT_EQ(table.editRow, -1);
    EXPECT_EQ(table.editY, 0);
    EXPECT_EQ(name(0), "Quillon");
    EXPECT_EQ(table.scores[0], 900);
}

TEST_F(HighscoreTableTest, NameEntryKeepsElevenAcceptedCharacters) {
    table.newScore = 950;
    table.makeOffer();
    table.onChar('A');
    EXPECT_EQ(name(0), "") << "typing is ignored while the curtain covers the table";
    uncover();
    table.onChar(8);
    EXPECT_EQ(name(0), "") << "Backspace on an empty name";
    // In this string, 0xE4, '!' and '_' are refused. Of the rest, only the first eleven characters
    // are kept: "Bea twelvec".
    for (char c : std::string("Bea \xE4!twelve_chars")) table.onChar(static_cast<unsigned char>(c));
    EXPECT_EQ(name(0), "Bea twelvec");
    table.onChar(8);
    EXPECT_EQ(name(0), "Bea twelve");
    table.onChar(13);
    EXPECT_EQ(table.editRow, -1);
    EXPECT_EQ(table.editY, 0);
    EXPECT_FALSE(table.done) << "the Enter that ends editing does not leave the screen";
    // Only the second Enter, with no row being edited, marks the screen done.
    table.onChar(13);
    EXPECT_TRUE(table.done);
}

TEST_F(HighscoreTableTest, TheCurtainUncoversTheTableAfterAboutTwoAndAHalfSeconds) {
    ManualClock clock(50000);
    auto device = platform::createOffscreenDevice(platform::kFormat565);
    auto target = device->createSurface(640, 480);
    const platform::Rect clip{0, 0, 640, 480};
    // The clock does not move during these nine frames, yet `revealStart` stays 0. The curtain's
    // start depends on the frame count, not on the time.
    for (int i = 0; i < 9; ++i) table.draw(target.get(), &clip, clock);
    EXPECT_EQ(table.revealStart, 0u) << "the kept picture stays for nine frames";
    table.draw(target.get(), &clip, clock);
    EXPECT_EQ(table.revealStart, 50000u);
    // Frames every 16 ms: each column sinks to the bottom after about 1.26 s,
    // and each starts 20 ms after its left neighbour.
    std::uint32_t firstOpen = 0;
    // The 5000 ms bound ends the loop even if the table never becomes uncovered, so the checks
    // below fail instead of the test hanging.
    while (!table.isUncovered() && clock.now() - 50000u < 5000u) {
        clock.advance(16);
        table.draw(target.get(), &clip, clock);
        // A `firstOpen` of 0 means not yet seen. That is safe here because the first
        // negative-to-non-negative step is expected only after about 1200 ms.
        if (firstOpen == 0 && table.revealX >= 0) firstOpen = clock.now() - 50000u;
    }
    EXPECT_GE(firstOpen, 1200u);
    EXPECT_LE(firstOpen, 1300u);
    const std::uint32_t done = clock.now() - 50000u;
    EXPECT_GE(done, 2450u);
    EXPECT_LE(done, 2600u);
}

}  // namespace
