/*
 * Tests how the shell game reacts to window messages in each state: Escape, left and right clicks,
 * typed characters, the round's score and clock, releaseAll, and closing. Each test sets
 * game.state directly, delivers a message through ShellTest's send, then inspects the game, the
 * windows fake and the manual clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "shell_fixture.h"

using namespace platform;

namespace {

// One row of the Escape table: the state set before the key, the state expected after it, and
// whether a close must be posted.
struct EscapeCase {
    GameState from;
    GameState to;
    bool closes;
};

// Names each instance after its starting state. The array is indexed by the enumerator's value, so
// its order must follow GameState's.
std::string escapeCaseName(const ::testing::TestParamInfo<EscapeCase>& info) {
    static const char* const names[] = {"Unloaded", "Loading", "Title", "Playing", "Highscore", "Credits"};
    return names[static_cast<int>(info.param.from)];
}

class EscapeTest : public ShellTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, EscapeChangesStateOrClosesTheWindow) {
    const EscapeCase c = GetParam();
    game.state = c.from;
    // send returns the window procedure's result; 0 here means the key was handled.
    EXPECT_EQ(send(WM_KEYDOWN, VK_ESCAPE), 0);
    EXPECT_EQ(game.state, c.to);
    EXPECT_EQ(closePosted(), c.closes);
    EXPECT_EQ(game.keyboard.size(), 1u) << "Escape is also a key like any other";
    EXPECT_TRUE(windows.defaulted.empty()) << "Escape is not passed on";
}

// Unloaded, Loading and Credits post a close and keep their state; Title and Playing go to
// Highscore; Highscore goes to Credits.
INSTANTIATE_TEST_SUITE_P(AllStates, EscapeTest,
                         ::testing::Values(EscapeCase{GameState::Unloaded, GameState::Unloaded, true},
                                           EscapeCase{GameState::Loading, GameState::Loading, true},
                                           EscapeCase{GameState::Title, GameState::Highscore, false},
                                           EscapeCase{GameState::Playing, GameState::Highscore, false},
                                           EscapeCase{GameState::Highscore, GameState::Credits, false},
                                           EscapeCase{GameState::Credits, GameState::Credits, true}),
                         escapeCaseName);

// Leaving a round by Escape sets newScore to 0, so no table row is offered, but the round's score
// itself stays untouched.
TEST_F(ShellTest, EscapeDuringARoundOffersNoScoreAndKeepsIt) {
    game.state = GameState::Playing;
    game.screen.round.score = 450;
    game.screen.highscores.newScore = 77;
    game.screen.highscores.revealX = 630;
    send(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(game.state, GameState::Highscore);
    EXPECT_EQ(game.screen.highscores.newScore, 0);
    EXPECT_EQ(game.screen.highscores.revealX, -1) << "a new showing starts covered";
    EXPECT_EQ(game.screen.round.score, 450);
}

TEST_F(ShellTest, ClosingFromTheCreditsEndsTheProgram) {
    game.state = GameState::Credits;
    // In Credits a left click posts a close, just as Escape does there.
    send(WM_LBUTTONDOWN, 0, pointParam(5, 5));
    ASSERT_TRUE(closePosted());
    // Running the posted close destroys the window and posts quit. getMessage then returns false
    // for WM_QUIT, with exit code 0 in wParam.
    runPosted();
    EXPECT_FALSE(windows.windowAlive);
    platform::Message quit;
    EXPECT_FALSE(windows.getMessage(quit));
    EXPECT_EQ(quit.id, WM_QUIT);
    EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(ShellTest, ClickOnTheTitleStartsAFreshRound) {
    game.state = GameState::Title;
    game.screen.round.score = 99;
    game.screen.round.shotsLeft = 3;
    game.screen.round.secondsLeft = 7;
    // The clock reading at the click becomes lastSecondTick, so the countdown starts from the
    // click.
    clock.set(5000);
    send(WM_LBUTTONDOWN, 0, pointParam(100, 100));
    EXPECT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.screen.round.score, 0);
    EXPECT_EQ(game.screen.round.shotsLeft, 10);
    EXPECT_EQ(game.screen.round.secondsLeft, 150) << "defaults: 2 minutes 30 seconds";
    EXPECT_EQ(game.screen.round.lastSecondTick, 5000u);
}

TEST_F(ShellTest, ClicksInStatesWithoutAMeaningDoNothing) {
    for (GameState s : {GameState::Unloaded, GameState::Loading}) {
        game.state = s;
        send(WM_LBUTTONDOWN, 0, pointParam(1, 1));
        send(WM_LBUTTONDBLCLK, 0, pointParam(1, 1));
        EXPECT_EQ(game.state, s);
        // shotsLeft staying at 10 shows that neither click fired a shot.
        EXPECT_EQ(game.screen.round.shotsLeft, 10);
    }
    EXPECT_TRUE(windows.posted.empty());
}

TEST_F(ShellTest, ClickOnTheHighscoreScreenActsAsEnter) {
    game.state = GameState::Highscore;
    send(WM_LBUTTONDOWN, 0, pointParam(1, 1));
    EXPECT_FALSE(game.screen.highscores.done) << "ignored while the curtain still covers the table";
    // Once the table is uncovered, the same click finishes the entry.
    uncoverHighscoreTable();
    send(WM_LBUTTONDOWN, 0, pointParam(1, 1));
    EXPECT_TRUE(game.screen.highscores.done);
    EXPECT_EQ(game.state, GameState::Highscore) << "the frame leaves the screen, not the click";
}

TEST_F(ShellTest, TypedCharactersReachTheTableOnlyOnItsScreen) {
    uncoverHighscoreTable();
    for (GameState s : {GameState::Unloaded, GameState::Loading, GameState::Title, GameState::Playing,
                        GameState::Credits}) {
        game.state = s;
        // 13 is the carriage return, i.e. Enter. It finishes the table only when the state is
        // Highscore.
        send(WM_CHAR, 13);
        EXPECT_FALSE(game.screen.highscores.done) << static_cast<int>(s);
    }
    game.state = GameState::Highscore;
    send(WM_CHAR, 13);
    EXPECT_TRUE(game.screen.highscores.done);
}

TEST_F(ShellTest, ShotsEmptyTheMagazineAndOnlyAnEmptyOneReloads) {
    game.state = GameState::Playing;
    // Eleven shots against a magazine of 10: the last one finds it empty, and shotsLeft stays at 0
    // instead of going negative.
    for (int i = 0; i < 11; ++i) send(WM_LBUTTONDOWN, 0, pointParam(320, 200));
    EXPECT_EQ(game.screen.round.shotsLeft, 0);
    game.state = GameState::Title;  // reloading works on every screen
    send(WM_RBUTTONDOWN);
    EXPECT_EQ(game.screen.round.shotsLeft, 10);
    game.screen.round.shotsLeft = 4;
    // With 4 shots left the right click does nothing: only an empty magazine reloads.
    send(WM_RBUTTONDOWN);
    EXPECT_EQ(game.screen.round.shotsLeft, 4);
}

TEST_F(ShellTest, ScoreNeverFallsBelowZero) {
    GameScreen& s = game.screen;
    // 300 - 450 clamps to 0, not -150. Then 500 - 350 gives 150, which shows the clamp forgets the
    // shortfall each time.
    s.addScore(300);
    s.addScore(-450);
    EXPECT_EQ(s.round.score, 0);
    s.addScore(500);
    s.addScore(-350);
    EXPECT_EQ(s.round.score, 150);
}

TEST_F(ShellTest, AnyRoundLengthFromTheDataStartsAndEndsARound) {
    struct Case {
        std::int32_t minutes, seconds, secondsLeft;
    };
    // Cases: 1 min 30 s gives 90; both at INT32_MAX stays INT32_MAX; -1 min gives -60; both at
    // INT32_MIN gives INT32_MIN + 1; 0 and 0 gives 0.
    for (const Case& c : {Case{1, 30, 90}, Case{INT32_MAX, INT32_MAX, INT32_MAX}, Case{-1, 0, -60},
                          Case{INT32_MIN, INT32_MIN, INT32_MIN + 1}, Case{0, 0, 0}}) {
        GameScreen& s = game.screen;
        s.settings.roundMinutes = c.minutes;
        s.settings.roundSeconds = c.seconds;
        s.round.timeUp = false;
        s.resetRound();
        EXPECT_EQ(s.round.secondsLeft, c.secondsLeft) << c.minutes << " min " << c.seconds << " s";
        // Just over one second passes, so drawHud counts a second down. timeUp is expected only
        // where secondsLeft started below 1: the -60, INT32_MIN + 1 and 0 cases.
        clock.advance(1001);
        // Null drawing targets are passed; the countdown still runs.
        s.drawHud(nullptr, nullptr);
        EXPECT_EQ(s.round.timeUp, c.secondsLeft < 1) << c.minutes << " min " << c.seconds << " s";
    }
}

TEST_F(ShellTest, ReleaseAllResetsTheSettingsButKeepsTheRound) {
    GameScreen& s = game.screen;
    s.settings.width = 800;
    s.settings.magazineSize = 5;
    s.settings.roundMinutes = 1;
    s.settings.hasEndImage = true;
    s.settings.startFullscreen = true;
    std::snprintf(s.settings.highscoreName, sizeof s.settings.highscoreName, "Shooter");
    s.round.score = 12;
    s.loadPercent = 60;
    // releaseAll brings width, height, magazine, round length and the end flag back to their
    // defaults. It leaves startFullscreen, the name, the score and loadPercent as they were.
    s.releaseAll();
    EXPECT_EQ(s.settings.width, 640);
    EXPECT_EQ(s.settings.height, 480);
    EXPECT_EQ(s.settings.magazineSize, 10);
    EXPECT_EQ(s.settings.roundMinutes, 2);
    EXPECT_EQ(s.settings.roundSeconds, 30);
    EXPECT_FALSE(s.settings.hasEndImage);
    EXPECT_TRUE(s.settings.startFullscreen);
    EXPECT_STREQ(s.settings.highscoreName, "Shooter");
    EXPECT_EQ(s.round.score, 12);
    EXPECT_EQ(s.loadPercent, 60);
}

TEST_F(ShellTest, DestroyShutsDownAndPostsQuit) {
    game.state = GameState::Title;
    game.keyboard.keyDown(0x41);
    // WM_CLOSE also empties the keyboard records, as the last check shows.
    send(WM_CLOSE);  // default processing destroys the window
    EXPECT_FALSE(windows.windowAlive);
    EXPECT_TRUE(windows.quitPosted);
    EXPECT_EQ(windows.quitCode, 0);
    EXPECT_EQ(game.keyboard.size(), 0u);
}

}  // namespace
