#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "fakes/temporary_store.h"
#include "loaded_game.h"
#include "shell/state_log.h"

namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log says each change once, after the frame that shows it, with the
// frame's number and tick; a name finished and taken between two frames is
// logged as the row holds it.
TEST(StateLog, SaysEachChangeOnceWithItsFrameAndTick) {
    TemporaryStore folder;
    const std::string path = folder.folder + "/state.log";
    {
        StateLog log(path);
        ASSERT_TRUE(log.ok());
        StateLog::Seen seen;
        seen.state = GameState::Title;
        seen.shotsLeft = 10;
        log.afterFrame(seen, 1000);
        log.afterFrame(seen, 1020);  // nothing changed
        seen.state = GameState::Playing;
        log.afterFrame(seen, 1040);
        // The landscape moves right for two frames, holds still, goes on, then turns.
        seen.scrollX = 30;
        log.afterFrame(seen, 1041);
        seen.scrollX = 45;
        log.afterFrame(seen, 1042);
        log.afterFrame(seen, 1043);
        seen.scrollX = 50;
        log.afterFrame(seen, 1044);
        seen.scrollX = 20;
        log.afterFrame(seen, 1045);
        seen.shotsLeft = 9;
        seen.score = 500;
        log.afterFrame(seen, 1060);
        // The clock runs out in the frame of a last hit: the table gets 700.
        seen.state = GameState::Highscore;
        seen.score = 0;
        seen.offeredScore = 700;
        log.afterFrame(seen, 1080);
        seen.curtainUp = true;
        seen.editRow = 2;
        seen.names = {"A", "B", "Ro"};
        log.afterFrame(seen, 1100);
        log.afterFrame(seen, 1120);
        seen.editRow = -1;
        seen.names = {"A", "B", "Robin"};
        log.afterFrame(seen, 1140);
        seen.fullscreen = true;
        seen.curtainUp = false;
        seen.state = GameState::Title;
        log.afterFrame(seen, 1160);
    }
    EXPECT_EQ(read(path),
              "1 1000 display framed\n"
              "1 1000 state title\n"
              "1 1000 score 0\n"
              "1 1000 shots 10\n"
              "3 1040 state playing\n"
              "4 1041 scroll right\n"
              "8 1045 scroll left\n"
              "9 1060 score 500\n"
              "9 1060 shots 9\n"
              "10 1080 round-over 700\n"
              "10 1080 state highscore\n"
              "10 1080 score 0\n"
              "11 1100 curtain up\n"
              "11 1100 name-entry 2\n"
              "13 1140 name-taken Robin\n"
              "14 1160 display fullscreen\n"
              "14 1160 state title\n"
              "14 1160 scroll still 20\n");
}

// A landscape that stops is said once it has stood for a tenth of a second of
// game time, and its next move is said again, the same way or not.
TEST(StateLog, SaysWhenTheLandscapeStandsStillAfterMoving) {
    TemporaryStore folder;
    const std::string path = folder.folder + "/state.log";
    {
        StateLog log(path);
        StateLog::Seen seen;
        seen.state = GameState::Playing;
        log.afterFrame(seen, 1000);
        log.afterFrame(seen, 1500);  // never moved: nothing to say
        for (const auto& [scrollX, tick] : std::vector<std::pair<int, std::uint32_t>>{
                 {8, 1510}, {8, 1609}, {16, 1610}, {16, 1709}, {16, 1710}, {16, 1900}, {24, 1910}}) {
            seen.scrollX = scrollX;
            log.afterFrame(seen, tick);
        }
    }
    EXPECT_EQ(read(path),
              "1 1000 display framed\n"
              "1 1000 state playing\n"
              "1 1000 score 0\n"
              "1 1000 shots 0\n"
              "3 1510 scroll right\n"
              "7 1710 scroll still 16\n"
              "9 1910 scroll right\n");
}

// A test types the name once the curtain is up and compares the board it
// sees: the frame in which the curtain's last column leaves still shows the
// curtain, so the curtain is up from the frame that draws the table.
class StateLogGameTest : public LoadedGameTest {};

TEST_F(StateLogGameTest, TheCurtainIsUpFromTheFrameThatDrawsTheTable) {
    gamedata::Settings settings;
    settings.roundMinutes = 0;
    settings.roundSeconds = 1;
    start(gamedata::gameFiles(settings));
    game.onLeftClick(320, 240);
    game.screen.round.score = 900;
    for (int i = 0; i < 40 && game.state == GameState::Playing; ++i) {
        clock.advance(250);
        game.frame();
    }
    ASSERT_EQ(game.state, GameState::Highscore);
    int frames = 0;
    for (; !game.screen.highscores.isUncovered(); ++frames) {
        ASSERT_LT(frames, 400) << "the curtain does not open";
        EXPECT_FALSE(StateLog::Seen::of(game).curtainUp) << "frame " << frames;
        clock.advance(20);
        game.frame();
    }
    EXPECT_FALSE(StateLog::Seen::of(game).curtainUp) << "the frame that opened the curtain drew it";
    EXPECT_EQ(StateLog::Seen::of(game).editRow, -1);
    clock.advance(20);
    game.frame();
    const StateLog::Seen seen = StateLog::Seen::of(game);
    EXPECT_TRUE(seen.curtainUp);
    EXPECT_GE(seen.editRow, 0) << "a row takes the name from the frame the curtain is up";
}

TEST(StateLog, AFolderThatCannotBeWrittenIsNoLog) {
    StateLog log("/nonexistent-folder/state.log");
    EXPECT_FALSE(log.ok());
}

}  // namespace
