/*
 * Drives frame-level screen logic of a loaded game against fakes: pure helpers for edge scrolling
 * and HUD text are checked first, then the game is started on generated game files and stepped
 * frame by frame with a manual clock. The timed screens read the clock or test pixels of the back
 * buffer after each game.frame(), with colour classified by isGrey and isWhite.
 */
#include <gtest/gtest.h>

#include "loaded_game.h"
#include "shell/edge_scroll.h"
#include "shell/hud_text.h"

using namespace platform;

namespace {

TEST(EdgeScroll, BandsAndStepsAcrossThePicture) {
    struct Band {
        std::int32_t from, to, k;
    } bands[] = {{0, 20, -3},    {21, 120, -2},  {121, 220, -1}, {221, 419, 0},
                 {420, 519, 1},  {520, 619, 2},  {620, 639, 3}};
    // Each band is checked at both its ends, so with a 640-pixel picture the middle band 221..419
    // never scrolls and the outer bands are 20 pixels wide.
    for (const auto& b : bands) {
        EXPECT_EQ(edgeScrollBand(b.from, 640), b.k) << b.from;
        EXPECT_EQ(edgeScrollBand(b.to, 640), b.k) << b.to;
    }
    struct Step {
        std::int32_t mouseX;
        std::uint32_t elapsed;
        std::int32_t pixels;
    } steps[] = {{639, 16, 21}, {600, 16, 6}, {500, 16, 0}, {500, 20, 1}, {0, 16, -21}, {100, 16, -6}, {320, 1000, 0}};
    for (const auto& s : steps) EXPECT_EQ(edgeScrollStep(s.mouseX, 640, s.elapsed), s.pixels) << s.mouseX;
}

TEST(HudText, ClockAndScoreFormats) {
    EXPECT_EQ(clockText(90), "1:30");
    EXPECT_EQ(clockText(0), "0:00");
    EXPECT_EQ(clockText(605), "10:05");
    EXPECT_EQ(scoreText(0), "000000");
    EXPECT_EQ(scoreText(1234), "001234");
}

// The timed screens run the same whether they start far from the wrap of the
// 32-bit tick or shortly before it, so that they run across it.
class TimedScreenTest : public LoadedGameTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(TimedScreenTest, TheRoundClockRunsOutIntoTheHighscoreScreen) {
    // With the second parameter the start lies 30000 ms before the 32-bit wrap, and at least 364
    // frames of 250 ms run past it.
    clock.set(GetParam());
    start(gamedata::gameFiles());
    ASSERT_EQ(game.state, GameState::Title);
    game.onLeftClick(320, 240);
    ASSERT_EQ(game.state, GameState::Playing);
    EXPECT_EQ(game.screen.round.secondsLeft, 90);
    game.screen.round.score = 1234;

    int framesAtZero = 0;
    int framesUntilEnd = 0;
    std::int32_t last = 90;
    // The 2000-frame cap ends the loop if the round never leaves Playing.
    while (game.state == GameState::Playing && framesUntilEnd < 2000) {
        clock.advance(250);
        const bool timeUpBefore = game.screen.round.timeUp;
        game.frame();
        ++framesUntilEnd;
        if (game.state != GameState::Playing) {
            // The state may change only on a frame that began with timeUp already set.
            EXPECT_TRUE(timeUpBefore) << "the frame after the one that ran out switches";
            break;
        }
        EXPECT_GE(last - game.screen.round.secondsLeft, 0);
        EXPECT_LE(last - game.screen.round.secondsLeft, 1) << "one second at most per frame";
        last = game.screen.round.secondsLeft;
        if (last == 0 && !game.screen.round.timeUp) ++framesAtZero;
    }
    EXPECT_EQ(game.state, GameState::Highscore);
    // At 250 ms a frame, four frames make one second.
    EXPECT_EQ(framesAtZero, 4) << "0:00 shows for one second";
    EXPECT_EQ(game.screen.highscores.newScore, 1234);
    EXPECT_EQ(game.screen.round.score, 0);
    EXPECT_FALSE(game.screen.round.timeUp);
    // 90 seconds of play plus the second at 0:00 make 91 seconds, four frames each.
    EXPECT_GE(framesUntilEnd, 91 * 4);
}

TEST_F(LoadedGameTest, TheHudShowsOneCartridgePerShotFromTheRight) {
    start(gamedata::gameFiles());
    game.onLeftClick(320, 240);
    game.view.mouseX = 320;  // keep the landscape still
    for (std::int32_t shots : {10, 3, 0}) {
        game.screen.round.shotsLeft = shots;
        game.frame();
        for (std::int32_t i = 0; i < 11; ++i) {
            // Cartridge i is probed at x = 607 - 25i, y = 432, so i = 10 is x = 357. The loop runs
            // one slot past ten, so with 10 shots that slot must stay grey.
            const Colour c = pixel(640 - 45 - 25 * i + 12, 480 - 60 + 12);
            EXPECT_EQ(!isGrey(c), i < shots) << "cartridge " << i << " of " << shots;
        }
    }
}

TEST_F(LoadedGameTest, HalfwayThroughLoadingTheLeftHalfOfTheTitleIsInColour) {
    start(gamedata::gameFiles());
    game.state = GameState::Loading;
    game.screen.loadPercent = 50;
    game.frame();
    EXPECT_FALSE(isGrey(pixel(10, 100)));
    EXPECT_FALSE(isGrey(pixel(319, 100)));
    // At 50 percent the colour ends after x = 319, half of 640.
    EXPECT_TRUE(isGrey(pixel(320, 100)));
    EXPECT_TRUE(isGrey(pixel(630, 100)));
}

TEST_F(LoadedGameTest, ATitleNarrowerThanTheScreenLeavesTheGreyBesideIt) {
    gamedata::Settings settings;
    settings.titleWidth = 600;
    start(gamedata::gameFiles(settings));
    game.state = GameState::Title;
    game.screen.loadPercent = 100;
    const platform::Rect all{0, 0, 640, 480};
    // The red fill shows that the grey right of x = 600 was painted by the frame and not left from
    // before.
    ASSERT_TRUE(game.display.backBuffer()->colorFill(&all, 0xF800));  // red: whatever was there before
    game.frame();
    EXPECT_FALSE(isGrey(pixel(10, 100)));
    EXPECT_FALSE(isGrey(pixel(599, 100)));
    EXPECT_TRUE(isGrey(pixel(600, 100)));
    EXPECT_TRUE(isGrey(pixel(639, 479)));
}

TEST_P(TimedScreenTest, TheCreditsEnterFromTheRightAtAHundredPixelsASecond) {
    // Here the first frame lands 500 ms before the wrap, and the 1000 ms step crosses it.
    clock.set(GetParam() + 29500u);
    start(gamedata::gameFiles());
    game.state = GameState::Credits;
    auto whiteIn = [this](std::int32_t fromX, std::int32_t toX) {
        for (std::int32_t x = fromX; x < toX; ++x) {
            for (std::int32_t y = 440; y < 480; ++y) {
                if (isWhite(pixel(x, y))) return true;
            }
        }
        return false;
    };
    game.frame();
    EXPECT_FALSE(whiteIn(0, 640)) << "the text starts just beyond the right edge";
    clock.advance(1000);
    game.frame();
    // After one second at 100 pixels a second, the text's left edge stands at x = 540.
    EXPECT_TRUE(whiteIn(540, 560));
    EXPECT_FALSE(whiteIn(0, 540));
}

INSTANTIATE_TEST_SUITE_P(StartTicks, TimedScreenTest, ::testing::Values(1000u, 0xFFFFFFFFu - 30000u));

TEST_F(LoadedGameTest, AFinishedTableReturnsToTheTitle) {
    start(gamedata::gameFiles());
    game.state = GameState::Highscore;
    game.screen.highscores.done = true;
    game.frame();
    EXPECT_EQ(game.state, GameState::Title);
    // The done flag is cleared as the table hands back to the title.
    EXPECT_FALSE(game.screen.highscores.done);
}

}  // namespace
