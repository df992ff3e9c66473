#pragma once

#include <SDL.h>

namespace platform {

// True when a window manager looks after the window: on X11 one that says
// so on the root window (the desktop standard's supporting-WM check), and
// always on Wayland. Such a desktop has its own full screen, which knows
// about Alt+Tab; without one the game covers the desktop by itself.
bool windowManagerRuns(SDL_Window* window);

}  // namespace platform
