/*
 * Drives the shell's window procedure through the ShellTest fixture and checks what each message
 * leaves behind. `send` hands one message to the procedure. The fake `windows` records posted and
 * defaulted messages, window styles and the cursor display counter. `game` holds the state the
 * procedure changes. The loop tests script messages and empty peeks, then read the manual clock to
 * count frames. The last test feeds `copyCommandLine` quoted, empty and overlong lines through a
 * buffer of `Game::kCommandLineBytes`.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/command_line.h"
#include "shell_fixture.h"

using namespace platform;

namespace {

// The second argument of `activateParam` marks the window as minimised. Only an inactive and
// minimised activation clears `active`. Losing focus alone keeps frames running, and any active
// activation sets the flag again.
TEST_F(ShellTest, MinimisingStopsFramesAndRestoringStartsThem) {
    send(WM_ACTIVATE, activateParam(WA_ACTIVE, false));
    EXPECT_TRUE(game.mainWindow.active);
    send(WM_ACTIVATE, activateParam(WA_INACTIVE, false));
    EXPECT_TRUE(game.mainWindow.active) << "losing the focus alone keeps the frames running";
    send(WM_ACTIVATE, activateParam(WA_INACTIVE, true));
    EXPECT_FALSE(game.mainWindow.active);
    send(WM_ACTIVATE, activateParam(WA_ACTIVE, false));
    EXPECT_TRUE(game.mainWindow.active);
}

// Character 13 arriving as WM_SYSCHAR is Alt+Enter. The procedure returns 0 and posts a
// WM_SYSCOMMAND that requests the other mode: SC_MAXIMIZE from the framed window, SC_RESTORE from
// full screen. Any other character posts nothing, so the count stays at 2.
TEST_F(ShellTest, AltEnterAsksForTheOtherMode) {
    EXPECT_EQ(send(WM_SYSCHAR, 13), 0);
    ASSERT_EQ(windows.posted.size(), 1u);
    EXPECT_EQ(windows.posted[0].id, WM_SYSCOMMAND);
    EXPECT_EQ(windows.posted[0].wParam, SC_MAXIMIZE);
    game.mainWindow.fullscreen = true;
    send(WM_SYSCHAR, 13);
    EXPECT_EQ(windows.posted.back().wParam, SC_RESTORE);
    send(WM_SYSCHAR, 'a');
    EXPECT_EQ(windows.posted.size(), 2u);
}

// SC_MAXIMIZE switches to a visible topmost popup, and SC_RESTORE brings back the overlapped
// window, clears the extended style and drops topmost once. A restore while already framed changes
// nothing, and neither command touches the game state.
TEST_F(ShellTest, MaximiseSwitchesToFullScreenAndRestoreBack) {
    game.state = GameState::Playing;
    send(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(game.mainWindow.fullscreen) << "a restore in the framed window only restores";
    EXPECT_EQ(windows.style(game.mainWindow.window), WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(game.state, GameState::Playing);

    send(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(game.mainWindow.fullscreen);
    EXPECT_EQ(windows.style(game.mainWindow.window), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(windows.exStyle, WS_EX_TOPMOST);
    EXPECT_EQ(windows.defaulted.back().wParam, SC_MAXIMIZE) << "the command still gets its default processing";

    send(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(game.mainWindow.fullscreen);
    EXPECT_EQ(windows.style(game.mainWindow.window), WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(windows.exStyle, 0u);
    EXPECT_EQ(windows.dropTopmostCalls, 1);
}

// A switch of mode puts the screen settings back to their defaults. In this case a width of 800
// returns to 640 and the title image flag is cleared.
TEST_F(ShellTest, ModeSwitchDropsTheLoadedSettings) {
    game.screen.settings.width = 800;
    game.screen.settings.hasTitleImage = true;
    send(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_EQ(game.screen.settings.width, 640);
    EXPECT_FALSE(game.screen.settings.hasTitleImage);
}

TEST_F(ShellTest, CursorHidesOverTheClientAreaAndShowsOverTheFrame) {
    windows.cursorCount = 2;  // some other code showed it twice
    // Starting from 2, the shell hides the cursor three times (2→1→0→-1), until the counter goes
    // below 0 and the cursor is really hidden.
    send(WM_MOUSEMOVE, 0, pointParam(10, 20));
    EXPECT_EQ(windows.cursorCount, -1);
    EXPECT_EQ(windows.cursorCalls.size(), 3u);
    EXPECT_TRUE(app.cursorHidden());
    // The cursor is already hidden, so no further call is made. The coordinates of each move are
    // still stored in the view.
    send(WM_MOUSEMOVE, 0, pointParam(11, 21));
    EXPECT_EQ(windows.cursorCalls.size(), 3u) << "repeated moves leave the count alone";
    EXPECT_EQ(game.view.mouseX, 11);
    EXPECT_EQ(game.view.mouseY, 21);
    // One show call takes the counter from -1 to 0, which makes the cursor visible again.
    send(WM_NCMOUSEMOVE);
    EXPECT_EQ(windows.cursorCount, 0);
    EXPECT_FALSE(app.cursorHidden());
    // The cursor is already shown, so the second frame move makes no call and the total stays at
    // 4.
    send(WM_NCMOUSEMOVE);
    EXPECT_EQ(windows.cursorCalls.size(), 4u);
}

// `cursorStep` makes the fake counter stick (0) or move the wrong way (-1). The shell still sets
// its own hidden flag and handles the move. With `cursorCalls` cleared only before the move, the
// hide and the show together stay within four calls.
TEST_F(ShellTest, ACursorCounterThatDoesNotMoveHoldsNothingUp) {
    // Stuck, or moving the wrong way, on either side of 0: each move is
    // handled after a few calls.
    for (const std::int32_t step : {0, -1}) {
        windows.cursorStep = step;
        windows.cursorCount = 0;
        windows.cursorCalls.clear();
        send(WM_MOUSEMOVE, 0, pointParam(10 + step, 20));
        EXPECT_TRUE(app.cursorHidden()) << step;
        EXPECT_EQ(game.view.mouseX, 10 + step) << step;
        windows.cursorCount = -1;
        send(WM_NCMOUSEMOVE);
        EXPECT_FALSE(app.cursorHidden()) << step;
        EXPECT_LE(windows.cursorCalls.size(), 4u) << step;
    }
}

// The packed lParam must be read as signed 16-bit words, so (-5, -7) must not come out as 65531
// and 65529.
TEST_F(ShellTest, MouseCoordinatesAreSignedWords) {
    send(WM_MOUSEMOVE, 0, pointParam(-5, -7));
    EXPECT_EQ(game.view.mouseX, -5);
    EXPECT_EQ(game.view.mouseY, -7);
}

// The framed window is limited to a 640×480 client area plus a 4-pixel border on each side and a
// 23-pixel caption, which gives 648×511. Minimum and maximum are equal, so the 100×100 move still
// ends 648 wide. In full screen the message goes to default processing without limits.
TEST_F(ShellTest, TheFramedWindowCannotBeResized) {
    windows.moveWindow(game.mainWindow.window, 0, 0, 100, 100);
    EXPECT_EQ(windows.lastLimits.minTrackWidth, 640 + 2 * 4);
    EXPECT_EQ(windows.lastLimits.maxTrackWidth, 640 + 2 * 4);
    EXPECT_EQ(windows.lastLimits.minTrackHeight, 480 + 23 + 2 * 4);
    EXPECT_EQ(windows.lastLimits.maxTrackHeight, 480 + 23 + 2 * 4);
    EXPECT_EQ(windows.outerWidth, 648);

    game.mainWindow.fullscreen = true;
    windows.moveWindow(game.mainWindow.window, 0, 0, 1920, 1080);
    EXPECT_EQ(windows.outerWidth, 1920) << "full screen sets no limits";
    EXPECT_EQ(windows.defaulted.back().id, WM_GETMINMAXINFO);
}

// A repeated key-down for a key already held adds no second entry. The key-up then reaches the
// queue, and the entry it hands out reports the key as released.
TEST_F(ShellTest, KeysReachTheKeyboard) {
    send(WM_KEYDOWN, VK_RIGHT);
    send(WM_KEYDOWN, VK_RIGHT);  // auto-repeat
    EXPECT_EQ(game.keyboard.size(), 1u);
    send(WM_KEYUP, VK_RIGHT);
    KeyEntry* e = game.keyboard.nextKey();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->down);
}

// Enter, whether as a key-down or as WM_CHAR 13, acts only on the highscore screen. On the title
// it changes no state and posts nothing.
TEST_F(ShellTest, EnterOutsideTheHighscoreScreenDoesNothing) {
    game.state = GameState::Title;
    send(WM_KEYDOWN, VK_RETURN);
    send(WM_CHAR, 13);
    EXPECT_EQ(game.state, GameState::Title);
    EXPECT_TRUE(windows.posted.empty());
}

// The scripted key and activation are handled before any frame runs, so the window is active
// before the empty peeks. The frames then advance the manual clock to 19 ms over the 20 empty
// peeks. The loop returns 0 once the window is closed.
TEST_F(ShellTest, TheLoopRunsFramesOnlyWhileNotMinimisedAndMessagesComeFirst) {
    game.mainWindow.active = false;
    windows.script(WM_KEYDOWN, VK_RIGHT);
    windows.script(WM_ACTIVATE, activateParam(WA_ACTIVE, false));
    windows.emptyPeeksBeforeClose = 20;
    const std::uint32_t start = clock.now();
    EXPECT_EQ(app.messageLoop(), 0);
    // Each frame sleeps one millisecond on the manual clock.
    EXPECT_EQ(clock.now() - start, 19u);
    EXPECT_FALSE(windows.windowAlive);
}

// With the window inactive and no messages waiting, the loop waits for messages instead of running
// frames, so the clock never moves.
TEST_F(ShellTest, AMinimisedWindowWaitsInsteadOfRunningFrames) {
    game.mainWindow.active = false;
    const std::uint32_t start = clock.now();
    EXPECT_EQ(app.messageLoop(), 0);
    EXPECT_EQ(clock.now(), start);
    EXPECT_GE(windows.waits, 1);
}

// One input line, whether `copyCommandLine` accepts it, and the text the buffer must then hold.
struct CommandLineCase {
    std::string in;
    bool accepted;
    std::string out;
};

// Quotes are removed before the length is judged: a quoted 1023-character path fits, while 1024
// characters or more are refused. A refused line leaves an empty string in the buffer.
TEST(CommandLine, QuotesAreRemovedAndOverlongLinesRefused) {
    const std::string longPath(1023, 'x');
    const CommandLineCase cases[] = {
        {"\"/opt/games/shooter\"", true, "/opt/games/shooter"},
        {"\"/opt/my games/shooter\" -x \"a b\"", true, "/opt/my games/shooter -x a b"},
        {"", true, ""},
        {longPath, true, longPath},
        {"\"" + longPath + "\"", true, longPath},
        {longPath + "y", false, ""},
        {std::string(5000, 'z'), false, ""},
    };
    for (const auto& c : cases) {
        char buffer[Game::kCommandLineBytes];
        // Filling the buffer with '#' makes the comparison fail unless `copyCommandLine` writes a
        // terminator, on refusal as well as on success.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(copyCommandLine(c.in.c_str(), buffer, sizeof buffer), c.accepted) << c.in.size();
        EXPECT_EQ(std::string(buffer), c.out);
    }
}

}  // namespace
