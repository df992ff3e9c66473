#pragma once

#include <functional>
#include <string>

namespace platform {

// One line for whoever started the game, on stderr: damaged data that stops
// the loading names its file and record here, so that a gallery maker can
// find the fault while the player only sees the loading screen stay.
void reportProblem(const std::string& text);

// Tests capture the lines instead; an empty function restores stderr.
void setProblemSink(std::function<void(const std::string&)> sink);

}  // namespace platform
