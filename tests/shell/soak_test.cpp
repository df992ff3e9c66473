// Round after round through the real window procedure and frame on a manual
// clock: scripted shots, reloads, scrolling, Escape, names typed into the table
// and display switches. Whatever a round leaves behind must not add up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_data.h"
#include "round_data.h"
#include "fake_program.h"
#include "fakes/fake_backend.h"
#include "fakes/heap_use.h"
#include "fakes/temporary_store.h"
#include "fakes/scripted_random.h"
#include "shell/application.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/program.h"

using namespace platform;

namespace {

// The real program on fakes, with a store and without a sound output.
struct SoakBackend : FakeBackend {
    SoakBackend() {
        keyValueStore = &temporaryStore.store;
        silent = true;
    }
    TemporaryStore temporaryStore;
};

struct SoakProgram : SoakBackend {
    SoakProgram() : program(*this), game(FakeProgram::started(program).game()), app(program.application()) {}

    Program program;
    Game& game;
    Application& app;
};

class Soak : public ::testing::Test, protected SoakProgram {
protected:
    Soak() { random.setInner(draws_); }
    ~Soak() override { random.setInner(sequence); }

    void send(std::uint32_t id, WParam wParam = 0, LParam lParam = 0) {
        app.windowProcedure(game.mainWindow.window, id, wParam, lParam);
    }
    void click(std::int32_t x, std::int32_t y) {
        send(WM_MOUSEMOVE, 0, pointParam(x, y));
        send(WM_LBUTTONDOWN, 0, pointParam(x, y));
    }
    void frame(std::uint32_t ms) {
        clock.advance(ms);
        game.frame();
    }

    // A figure on screen, or the middle when there is none.
    void aim(std::int32_t& x, std::int32_t& y) {
        x = game.screen.settings.width / 2;
        y = game.screen.settings.height / 2;
        for (std::int32_t i = 0; i < game.world.typeCount(); ++i) {
            for (const Figure& f : game.world.typeAt(i)->figures) {
                if (f.screenX >= 0 && f.screenX < game.screen.settings.width && f.drawnY >= 0 && f.drawnY < game.screen.settings.height) {
                    x = f.screenX;
                    y = f.drawnY;
                    return;
                }
            }
        }
    }

    void playRound(int round) {
        ASSERT_EQ(game.state, GameState::Title) << "round " << round;
        click(10, 10);
        ASSERT_EQ(game.state, GameState::Playing);
        const bool leaveEarly = round % 3 == 0;
        for (int f = 0; game.state == GameState::Playing; ++f) {
            ASSERT_LT(f, 200) << "round " << round << " does not end";
            if (f % 2 == 0) {
                if (game.screen.hasShots()) {
                    std::int32_t x = 0;
                    std::int32_t y = 0;
                    aim(x, y);
                    click(x, y);
                } else {
                    send(WM_RBUTTONDOWN);
                }
            }
            if (f == 1) send(WM_KEYDOWN, round % 2 == 0 ? VK_LEFT : VK_RIGHT);
            if (f == 4) send(WM_KEYUP, round % 2 == 0 ? VK_LEFT : VK_RIGHT);
            if (f == 2) send(WM_MOUSEMOVE, 0, pointParam(round % 2 == 0 ? 0 : game.screen.settings.width - 1, 20));
            if (leaveEarly && f == 5) send(WM_KEYDOWN, VK_ESCAPE);
            frame(100);
        }
        ASSERT_EQ(game.state, GameState::Highscore);
        for (int f = 0; !game.screen.highscores.isUncovered(); ++f) {
            ASSERT_LT(f, 100) << "the curtain does not open";
            frame(200);
        }
        frame(50);  // the offer is made on the first uncovered frame
        if (game.screen.highscores.editRow >= 0) {
            ++namesTyped;
            const std::string name = "Soak " + std::to_string(round % 1000);
            for (const char c : name) send(WM_CHAR, static_cast<WParam>(static_cast<unsigned char>(c)));
            send(WM_CHAR, 13);
        }
        send(WM_CHAR, 13);  // the table is done
        frame(50);
        ASSERT_EQ(game.state, GameState::Title);
        if (round % 1000 == 999) send(WM_SYSCHAR, 13);  // a display switch reloads everything
        frame(50);
        // The fake window system keeps a log of what it was asked; that is
        // the test's memory, not the game's.
        windows.posted.clear();
        windows.defaulted.clear();
        windows.cursorCalls.clear();
    }

    std::uint32_t seed_ = 11;
    ScriptedRandom draws_{[this] {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed_ >> 16) & 0x7FFF);
    }};
    int namesTyped = 0;
};

TEST_F(Soak, RoundAfterRoundLeavesNothingBehind) {
    gamedata::Settings settings;
    settings.roundMinutes = 0;
    settings.roundSeconds = 1;
    settings.magazineSize = 3;
    settings.highscoreName = "Soak";
    // A small picture keeps the rounds quick; the logic is the same.
    settings.width = 160;
    settings.height = 120;
    const std::string path = gamedata::writeProgram(rounddata::roundFiles(settings));
    copyCommandLine(("\"" + path + "\"").c_str(), game.commandLine, sizeof game.commandLine);
    app.registerWindowClass();
    ASSERT_TRUE(app.createMainWindow());
    ASSERT_EQ(game.state, GameState::Title);
    // Low built-in scores, so that short rounds make it into the table and names get typed.
    for (std::int32_t i = 0; i < game.screen.highscores.count; ++i) game.screen.highscores.scores[i] = 9 - i;

    // The full soak is scripts/soak (ten thousand rounds); the ordinary test
    // run plays enough rounds to see a leak per round.
    const int kRounds = std::getenv("SOAK_ROUNDS") ? std::max(20, std::atoi(std::getenv("SOAK_ROUNDS"))) : 600;
    const int kWarmUp = kRounds / 10;
    std::size_t heapAfterWarmUp = 0;
    std::size_t mostFigures = 0;
    for (int round = 0; round < kRounds; ++round) {
        playRound(round);
        if (HasFatalFailure()) return;
        for (std::int32_t i = 0; i < game.world.typeCount(); ++i) {
            mostFigures = std::max(mostFigures, game.world.typeAt(i)->figures.size());
        }
        if (round == kWarmUp - 1) heapAfterWarmUp = heapInUse();
        if (round % 1000 == 999) std::printf("soak: %d rounds, heap %zu bytes\n", round + 1, heapInUse());
    }
    const std::size_t heapAtEnd = heapInUse();
    const long long growth = static_cast<long long>(heapAtEnd) - static_cast<long long>(heapAfterWarmUp);
    std::printf("soak: %d rounds; heap after %d rounds %zu bytes, after %d rounds %zu bytes (%+lld)\n", kRounds,
                kWarmUp, heapAfterWarmUp, kRounds, heapAtEnd, growth);
    // Nine thousand rounds with their names, shots and switches may not leave
    // even a few bytes each behind.
    EXPECT_LT(growth, 64 * 1024) << "the heap grows with the rounds";
    EXPECT_LE(game.keyboard.size(), 2u);
    EXPECT_LE(game.world.popups().size(), 50u);
    EXPECT_LE(game.world.effects().size(), 50u);
    EXPECT_LE(mostFigures, 30u);
    EXPECT_GT(namesTyped, 0) << "the scripted player makes it into the table";
    std::printf("soak: %d names typed; best score %d\n", namesTyped, game.screen.highscores.scores[0]);
}

}  // namespace
