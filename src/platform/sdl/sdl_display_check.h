#pragma once

#include <string>

namespace platform {

// Why the game could not show a window, in words for the person who started
// it ("DISPLAY is not set", ...); empty when a display is there, which then
// stays open for the game's window.
std::string sdlDisplayProblem();

}  // namespace platform
