#pragma once

namespace platform {

// The platform the program runs on, as a recording's header names it:
// "linux", "windows" or "web". Given by the SYSTEM backend.
const char* systemName();

}  // namespace platform
