#pragma once

#include <cstdint>
#include <string>

#include "platform/loop_watcher.h"
#include "platform/messages.h"

namespace platform {
class MessageQueue;
class WindowControl;
}
namespace replay {
class ProcedureGate;
}
class Game;
class SoundDevice;
class StateLog;

// The process around the game: the window, its messages, the loop that runs
// frames when the queue is empty, and the switch between the framed window
// and full screen.
class Application {
public:
    static constexpr const char* kClassName = "MainWClass";
    static constexpr const char* kTitle = "Shooter";

    // gate: where the window procedure is registered through, so that a
    // recording or a replay can stand in front of it.
    Application(Game& game, SoundDevice& soundDevice, platform::MessageQueue& messages,
                platform::WindowControl& windows, replay::ProcedureGate& gate);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The entry: command line, window class, window, loading, message loop.
    // Returns the exit code.
    int winMain(const std::string& commandLine);
    bool registerWindowClass();
    bool createMainWindow();
    int messageLoop();
    platform::MessageResult windowProcedure(platform::WindowHandle window, std::uint32_t message,
                                            platform::WParam wParam, platform::LParam lParam);
    void switchToFullscreen();
    void switchToWindowed();

    bool cursorHidden() const { return cursorHidden_; }
    // Told after every frame of the message loop; none by default.
    void setStateLog(StateLog* log) { stateLog_ = log; }
    void setWatcher(platform::LoopWatcher* watcher) { watcher_ = watcher; }

private:
    // How the game stands, for the loop's watcher.
    platform::LoopStand stand() const;

    Game& game_;
    SoundDevice& soundDevice_;
    platform::MessageQueue& messages_;
    platform::WindowControl& windows_;
    replay::ProcedureGate& gate_;
    platform::WindowHandle window_ = 0;  // the main window, until it is destroyed
    bool cursorHidden_ = false;
    StateLog* stateLog_ = nullptr;
    platform::LoopWatcher* watcher_ = nullptr;
};
