/*
 * Runs the game inside a window: winMain registers the window class through the gate, creates and
 * sizes the window, loads the game and then hands over to messageLoop. The loop passes each queued
 * message on to windowProcedure, which turns it into calls on the game. When the queue is empty it
 * runs a frame if the window is active and waits for a message otherwise. window_ holds the main
 * window until WM_DESTROY clears it, so the destructor destroys only a window that still stands,
 * while cursorHidden_ and mainWindow.fullscreen carry state from one message to the next.
 */
#include "shell/application.h"

#include "platform/clock.h"
#include "platform/loop_watcher.h"
#include "platform/message_queue.h"
#include "platform/window_control.h"
#include "replay/procedure_gate.h"
#include "shell/command_line.h"
#include "shell/game.h"
#include "shell/game_state.h"
#include "shell/game_settings.h"
#include "shell/main_window.h"
#include "shell/state_log.h"
#include "sound/sound_device.h"

using namespace platform;

Application::Application(Game& game, SoundDevice& soundDevice, MessageQueue& messages, WindowControl& windows,
                         replay::ProcedureGate& gate)
    : game_(game), soundDevice_(soundDevice), messages_(messages), windows_(windows), gate_(gate) {}

// A window still standing (a start that failed after it was made) calls the
// procedure of an application that is going: it goes first, and the game hears
// nothing more of it.
Application::~Application() {
    gate_.close();
    if (window_ != 0) windows_.destroyWindow(window_);
}

int Application::winMain(const std::string& commandLine) {
    // The command line is copied into the game's fixed buffer, bounded by that buffer's size.
    copyCommandLine(commandLine.c_str(), game_.commandLine, sizeof game_.commandLine);
    // A program that never got its window failed, whatever the window
    // procedure did on the way.
    if (!registerWindowClass()) return 1;
    if (!createMainWindow()) return 1;
    return messageLoop();
}

// The gate stands in front of the procedure always, so that a recording or a
// replay can take what the window system sends it while the loop polls; with
// neither, it passes every message straight on.
bool Application::registerWindowClass() {
    return windows_.registerClass(
        kClassName, gate_.wrap([this](WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
            return windowProcedure(window, message, wParam, lParam);
        }));
}

bool Application::createMainWindow() {
    const WindowHandle window = windows_.createWindow(kClassName, kTitle, WS_OVERLAPPEDWINDOW, 0);
    if (window == 0) return false;
    // window_ is set before any later step can fail, so a failed start still has its window
    // destroyed by the destructor.
    window_ = window;
    MainWindow& mainWindow = game_.mainWindow;
    mainWindow.window = window;
    soundDevice_.initialize(window);
    // Settings are loaded only after the sound device has its window, and before their fullscreen
    // flag and size are used below.
    game_.loadSettings();
    const GameSettings& settings = game_.settings();
    if (settings.startFullscreen) {
        windows_.setExStyle(window, WS_EX_TOPMOST);
        windows_.setStyle(window, WS_POPUP | WS_VISIBLE);
        mainWindow.fullscreen = true;
    } else {
        mainWindow.fullscreen = false;
    }
    const Rect r = windows_.windowRect(window);
    windows_.moveWindow(window, r.left, r.top, settings.width, settings.height);
    windows_.showWindow(window);
    windows_.updateWindow(window);
    // If no display can be made, the game is shut down and winMain returns 1.
    if (!game_.createDisplay()) {
        game_.shutdown(false);
        return false;
    }
    game_.loadAssets();
    return true;
}

int Application::messageLoop() {
    for (;;) {
        if (messages_.peekMessage()) {
            Message message;
            // getMessage is false for the quit message, and that message's wParam becomes the exit
            // code: 0 when it was posted from WM_DESTROY.
            if (!messages_.getMessage(message)) return static_cast<int>(message.wParam);
            messages_.translateMessage(message);
            messages_.dispatchMessage(message);
        } else if (game_.mainWindow.active) {
            game_.frame();
            if (stateLog_ != nullptr) stateLog_->afterFrame(game_);
            if (watcher_ != nullptr) watcher_->betweenFrames(stand());
            game_.clock().sleep(1);
        } else {
            // An inactive window blocks here until a message comes, so no frames run meanwhile.
            messages_.waitMessage();
        }
    }
}

LoopStand Application::stand() const {
    LoopStand stand;
    stand.state = static_cast<int>(game_.state);
    stand.loading = game_.state == GameState::Unloaded || game_.state == GameState::Loading;
    stand.title = game_.state == GameState::Title;
    stand.playing = game_.state == GameState::Playing;
    stand.naming = game_.state == GameState::Highscore && game_.screen.highscores.editRow >= 0;
    return stand;
}

MessageResult Application::windowProcedure(WindowHandle window, std::uint32_t message, WParam wParam,
                                           LParam lParam) {
    // Moves the system cursor's display counter until the cursor is shown (0
    // or above) or hidden (below 0). A counter that stops moving, or drifts
    // on for ever, is left where it is: the game goes on with the cursor as
    // it stands rather than wait for a count that never comes.
    const auto settleCursor = [this](bool show) {
        constexpr int kMaxCalls = 64;
        // With the counter at -2, a show makes calls that return -1 and then 0, and stops there; a
        // call that returns the same count or a count going the wrong way ends it at once.
        std::int32_t count = windows_.showCursor(show);
        for (int calls = 1; (show ? count < 0 : count >= 0) && calls < kMaxCalls; ++calls) {
            const std::int32_t next = windows_.showCursor(show);
            if (show ? next <= count : next >= count) return;
            count = next;
        }
    };
    MainWindow& mainWindow = game_.mainWindow;
    switch (message) {
        case WM_DESTROY:
            // Cleared so that the destructor does not destroy this window a second time.
            if (window == window_) window_ = 0;
            game_.shutdown(true);
            messages_.postQuitMessage(0);
            soundDevice_.release();
            return 0;
        case WM_ACTIVATE:
            // The high word of wParam is set while the window is minimized, so frames go on in the
            // background and stop only when it is minimized; the sound device hears about focus
            // separately.
            mainWindow.active = highWord(wParam) == 0;
            soundDevice_.setForeground(lowWord(wParam) != WA_INACTIVE);
            return 0;
        case WM_GETMINMAXINFO:
            // Equal minimum and maximum track sizes fix the framed window at the settings' size
            // plus its borders: 800 by 600 with 4-pixel frames and a 23-pixel caption gives 808 by
            // 631.
            if (!mainWindow.fullscreen) {
                auto* info = reinterpret_cast<MinMaxInfo*>(lParam);
                const GameSettings& settings = game_.settings();
                const std::int32_t w = settings.width + 2 * windows_.systemMetric(SystemMetric::FrameWidth);
                const std::int32_t h = settings.height + windows_.systemMetric(SystemMetric::CaptionHeight) +
                                       2 * windows_.systemMetric(SystemMetric::FrameHeight);
                info->minTrackWidth = info->maxTrackWidth = w;
                info->minTrackHeight = info->maxTrackHeight = h;
                return 0;
            }
            break;
        case WM_NCMOUSEMOVE:
            // cursorHidden_ makes each change happen once per crossing: the cursor shows over the
            // frame and hides over the client area.
            if (cursorHidden_) {
                settleCursor(true);
                cursorHidden_ = false;
            }
            break;
        case WM_MOUSEMOVE:
            if (!cursorHidden_) {
                settleCursor(false);
                cursorHidden_ = true;
            }
            game_.onMouseMove(pointX(lParam), pointY(lParam));
            break;
        case WM_KEYDOWN:
            game_.keyboard.keyDown(static_cast<std::int32_t>(wParam));
            if (wParam == VK_ESCAPE) {
                // WM_CLOSE is posted rather than acted on here, and the default procedure turns it
                // into destroying the window; escape returns without reaching defWindowProc.
                if (game_.onEscape()) messages_.postMessage(window, WM_CLOSE, 0, 0);
                return 0;
            }
            break;
        case WM_KEYUP:
            game_.keyboard.keyUp(static_cast<std::int32_t>(wParam));
            break;
        case WM_CHAR:
            game_.onChar(static_cast<std::int32_t>(wParam));
            break;
        case WM_SYSCHAR:
            // A return character as a system character is turned into a maximize or restore
            // command, which the case below handles.
            if (wParam == static_cast<WParam>(kCharReturn)) messages_.postMessage(window, WM_SYSCOMMAND, mainWindow.fullscreen ? SC_RESTORE : SC_MAXIMIZE, 0);
            break;
        case WM_SYSCOMMAND:
            // Maximize always switches to full screen, and restore switches back only from full
            // screen; in either case the command still reaches defWindowProc.
            if (wParam == SC_MAXIMIZE) {
                switchToFullscreen();
                mainWindow.fullscreen = true;
            } else if (wParam == SC_RESTORE && mainWindow.fullscreen) {
                switchToWindowed();
                mainWindow.fullscreen = false;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            game_.onLeftClick(pointX(lParam), pointY(lParam));
            break;
        case WM_RBUTTONDOWN:
            game_.onRightClick();
            break;
        default:
            break;
    }
    return messages_.defWindowProc(window, message, wParam, lParam);
}

void Application::switchToFullscreen() {
    // Music is stopped before the styles change and the game reloads for the new mode.
    game_.stopMusic();
    const WindowHandle window = game_.mainWindow.window;
    windows_.setExStyle(window, WS_EX_TOPMOST);
    windows_.setStyle(window, WS_POPUP | WS_VISIBLE);
    game_.reloadForMode(true);
}

void Application::switchToWindowed() {
    game_.stopMusic();
    const WindowHandle window = game_.mainWindow.window;
    windows_.setExStyle(window, 0);
    windows_.setStyle(window, WS_OVERLAPPEDWINDOW);
    windows_.dropTopmost(window);
    game_.reloadForMode(false);
}
