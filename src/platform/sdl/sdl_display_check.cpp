#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_display_check.h"

namespace platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Drivers that draw nowhere a person could see. SDL falls back to one of them
// when no real display opens; only someone who asks for one by name gets it.
bool drawsNowhere(const char* driver) {
    for (const char* name : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(driver, name) == 0) return true;
    }
    return false;
}

std::string whyNoDisplay(const std::string& requested) {
    const std::string display = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (!requested.empty() && SDL_strcasecmp(requested.c_str(), "x11") != 0 &&
        SDL_strcasecmp(requested.c_str(), "wayland") != 0) {
        return "the video driver SDL_VIDEODRIVER=" + requested + " did not start";
    }
    if (SDL_strcasecmp(requested.c_str(), "wayland") == 0) {
        return wayland.empty() ? "WAYLAND_DISPLAY is not set"
                               : "the Wayland compositor at WAYLAND_DISPLAY=" + wayland + " does not answer";
    }
    if (display.empty()) {
        return requested.empty() && wayland.empty()
                   ? "neither DISPLAY nor WAYLAND_DISPLAY is set, so there is no desktop to show the window on"
                   : "DISPLAY is not set";
    }
    return "the X server at DISPLAY=" + display + " does not answer";
}

}  // namespace

std::string sdlDisplayProblem() {
    const std::string requested = environment("SDL_VIDEODRIVER");
    // Without either variable SDL would only find its invisible drivers.
    if (requested.empty() && environment("DISPLAY").empty() && environment("WAYLAND_DISPLAY").empty()) {
        return whyNoDisplay(requested);
    }
    // A server that is still coming up (a session starting, a virtual
    // server just launched) gets a moment before it counts as gone.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) SDL_Delay(500);
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) return whyNoDisplay(requested);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (drawsNowhere(driver) && requested.empty())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return whyNoDisplay(requested);
    }
    // The game's window opens on this display: stay connected, and never let
    // a later start fall back to a driver that draws nowhere.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    return std::string();
}

}  // namespace platform
