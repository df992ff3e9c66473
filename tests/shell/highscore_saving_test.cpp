/*
 * Tests that a highscore entry reaches the store and survives a reload. Each test plays a
 * one-second round ending with a chosen score and types into the uncovered table. A fresh
 * HighscoreTable on the same store then reads back the first row. WithStore is listed before
 * LoadedGameTest, so the store is built first and destroyed last, after the game's final save.
 */
#include <gtest/gtest.h>

#include <string>

#include "fakes/temporary_store.h"
#include "loaded_game.h"

namespace {

using namespace platform;

// The store outlives the game, whose end saves the table once more.
struct WithStore {
    TemporaryStore store;
};

class HighscoreSavingTest : protected WithStore, public LoadedGameTest {
protected:
    // A one-second round, ended with the score given, on the uncovered table.
    void playRoundScoring(std::int32_t score) {
        // The store is attached before start, so the table loaded during start already uses it.
        game.screen.highscores.setStore(&store.store);
        gamedata::Settings settings;
        settings.roundMinutes = 0;
        settings.roundSeconds = 1;
        settings.highscoreName = "Gallery";
        start(gamedata::gameFiles(settings));
        game.onLeftClick(320, 240);
        game.screen.round.score = score;
        // Up to 40 frames of 250 ms (10 s in all) is enough for the one-second round to end.
        for (int i = 0; i < 40 && game.state == GameState::Playing; ++i) {
            clock.advance(250);
            game.frame();
        }
        ASSERT_EQ(game.state, GameState::Highscore);
        // Setting revealX to 630 and drawing one more frame leaves the table uncovered and ready
        // for typing.
        game.screen.highscores.revealX = 630;
        game.frame();
    }

    // The first row a fresh table finds in the store.
    std::string storedFirstRow() {
        HighscoreTable table;
        table.setStore(&store.store);
        // "nothing" means the store holds no table for "Gallery" yet.
        if (!table.load("Gallery")) return "nothing";
        return std::string(table.names[0]) + " " + std::to_string(table.scores[0]);
    }
};

TEST_F(HighscoreSavingTest, ADisplaySwitchKeepsTheNameBeingTyped) {
    playRoundScoring(5000);
    ASSERT_EQ(game.screen.highscores.editRow, 0);
    app.windowProcedure(game.mainWindow.window, WM_CHAR, 'K', 0);
    app.windowProcedure(game.mainWindow.window, WM_CHAR, 'a', 0);
    // Maximizing switches the display and reloads everything; the typed "Ka" must come back from
    // the store.
    app.windowProcedure(game.mainWindow.window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ASSERT_EQ(game.state, GameState::Title);
    EXPECT_STREQ(game.screen.highscores.names[0], "Ka") << "the reload brought back what was typed";
    EXPECT_EQ(game.screen.highscores.scores[0], 5000);
    EXPECT_EQ(storedFirstRow(), "Ka 5000");
}

TEST_F(HighscoreSavingTest, EnterStoresTheName) {
    playRoundScoring(950);
    app.windowProcedure(game.mainWindow.window, WM_CHAR, 'Z', 0);
    // Typing alone stores nothing; only Enter (13) saves the row.
    EXPECT_EQ(storedFirstRow(), "nothing");
    app.windowProcedure(game.mainWindow.window, WM_CHAR, 13, 0);
    EXPECT_EQ(storedFirstRow(), "Z 950");
}

}  // namespace
