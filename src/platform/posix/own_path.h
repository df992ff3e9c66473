#pragma once

#include <string>

namespace platform {

// The running program's own file (the executable the data archive is appended
// to), from /proc/self/exe. Empty when it cannot be found.
std::string ownExecutablePath();

}  // namespace platform
