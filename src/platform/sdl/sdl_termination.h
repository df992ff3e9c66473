#pragma once

namespace platform {

// Holds SDL's event subsystem from the start of the program, so that SDL
// catches SIGTERM and SIGINT from then on and turns them into its quit event,
// which reaches the game as WM_CLOSE: a desktop logging out or a `kill` ends
// the game as closing its window does (table saved, exit code 0). Without it
// a signal before the window exists ends the process on the spot, and
// SDL_NO_SIGNAL_HANDLERS in the environment would switch the catching off.
class SdlTermination {
public:
    SdlTermination();
    ~SdlTermination();
    SdlTermination(const SdlTermination&) = delete;
    SdlTermination& operator=(const SdlTermination&) = delete;

private:
    bool started_ = false;
};

}  // namespace platform
