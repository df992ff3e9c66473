#pragma once

#include <string>

namespace platform {

// The running program's own file, from the system's module table. Empty
// when it cannot be found.
std::string win32OwnPath();

}  // namespace platform
