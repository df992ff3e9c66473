#include <gtest/gtest.h>

#include "fake_program.h"
#include "game_data.h"
#include "shell/command_line.h"
#include "platform/random_sequence.h"
#include "platform/random_source.h"
#include "replay/replay_event.h"

using namespace platform;

namespace {

// The whole program on fakes: entry, window, loading, loop, end.
class EntryTest : public ::testing::Test, protected FakeProgram {};

TEST_F(EntryTest, WithoutItsDataTheGameStaysUnloadedAndEscapeEndsIt) {
    windows.script(WM_LBUTTONDOWN, 0, pointParam(10, 10));
    windows.script(WM_KEYDOWN, VK_ESCAPE);
    windows.emptyPeeksBeforeClose = 1000000;  // only the Escape may end it
    EXPECT_EQ(app.winMain("\"/nowhere/shooter\""), 0);
    EXPECT_EQ(game.state, GameState::Unloaded);
    EXPECT_FALSE(game.mainWindow.fullscreen);
    EXPECT_EQ(windows.outerWidth, 640 + 2 * windows.frameWidth);
    EXPECT_EQ(windows.outerHeight, 480 + windows.captionHeight + 2 * windows.frameHeight);
    EXPECT_EQ(video.devicesCreated(), 1);
    EXPECT_EQ(game.display.directDraw(), nullptr) << "the window's end released the display";
    ASSERT_FALSE(windows.posted.empty());
    EXPECT_EQ(windows.posted.back().id, WM_CLOSE);
}

TEST_F(EntryTest, AModeSwitchRebuildsTheDisplay) {
    windows.script(WM_SYSCHAR, 13);
    windows.emptyPeeksBeforeClose = 50;
    EXPECT_EQ(app.winMain("\"/nowhere/shooter\""), 0);
    EXPECT_TRUE(game.mainWindow.fullscreen);
    EXPECT_EQ(video.devicesCreated(), 2);
    // Without its data the game never loaded: what the loop's watcher heard after each frame.
    EXPECT_GT(heard.frames, 40);
    ASSERT_EQ(heard.changes.size(), 1u) << "the game stood still";
    EXPECT_EQ(heard.changes[0].state, static_cast<int>(GameState::Unloaded));
    EXPECT_TRUE(heard.changes[0].loading);
    EXPECT_FALSE(heard.changes[0].title || heard.changes[0].playing);
}

// Neither recording nor replaying, a seed (the shared board's) starts the
// game's own draws over at once, cut to 31 bits.
TEST_F(EntryTest, ASeedWithoutARecordingStartsTheGamesDrawsOver) {
    platform::RandomSource& draws = *game.services().random;
    for (int i = 0; i < 5; ++i) draws.draw();
    program.reseed(replay::Reseed{0x80000000u | 12345u, "ticket"});
    platform::RandomSequence expected(12345u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(draws.draw(), expected.next()) << "draw " << i;
}

TEST(Entry, WithoutAVideoLibraryTheProgramTellsWhyAndEnds) {
    FakeProgram program(VideoSystem::Availability::Missing);
    EXPECT_EQ(program.app.winMain("\"/nowhere/shooter\""), 1);
    EXPECT_EQ(program.video.devicesCreated(), 0);
    EXPECT_EQ(program.windows.waits, 0) << "no message loop ran";
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    EXPECT_EQ(program.boxes.shown[0].rfind("Fehler|DirectX ist nicht", 0), 0u) << program.boxes.shown[0];
}

// Pictures stored in a 16-bit layout the game has no key colour for: the
// player hears it once, in a box, before the frame that met it is shown.
TEST(Entry, AnUnknownPictureLayoutIsToldInABoxOnce) {
    FakeProgram program(VideoSystem::Availability::Ready, PixelFormat{16, 0x001F, 0x07E0, 0xF800});
    const std::string path = gamedata::writeProgram(gamedata::gameFiles());
    copyCommandLine(("\"" + path + "\"").c_str(), program.game.commandLine, sizeof program.game.commandLine);
    program.app.registerWindowClass();
    ASSERT_TRUE(program.app.createMainWindow());
    for (int i = 0; i < 3; ++i) program.game.frame();
    ASSERT_EQ(program.boxes.shown.size(), 1u);
    EXPECT_EQ(program.boxes.shown[0], "Farbconf|R: 0000001f\nG: 000007e0\nB: 0000f800\n");
}

// A start that fails after the window was made leaves the window standing:
// it goes with the program, and whatever the window system sends it then
// reaches no game that is gone.
TEST(Entry, AWindowLeftStandingGoesWithTheProgram) {
    FakeBackend backend(kFormat565, VideoSystem::Availability::Missing);
    {
        Program program(backend);
        ASSERT_FALSE(program.start(ReplayRequest(), std::string()).has_value());
        EXPECT_EQ(program.application().winMain("\"/nowhere/shooter\""), 1);
        EXPECT_TRUE(backend.windows.windowAlive);
    }
    EXPECT_FALSE(backend.windows.windowAlive);
    EXPECT_EQ(backend.windows.sendMessage(1, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0), 0);
}

TEST_F(EntryTest, WithoutAWindowTheProgramEndsAtOnce) {
    windows.failCreate = true;
    EXPECT_EQ(app.winMain("\"/nowhere/shooter\""), 1);
    EXPECT_STREQ(game.commandLine, "/nowhere/shooter");
    EXPECT_EQ(game.state, GameState::Unloaded);
}

}  // namespace
