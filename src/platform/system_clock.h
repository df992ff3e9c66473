#pragma once

#include <cstdint>

namespace platform {

// The system's own millisecond tick and sleep, behind the hooks of clock.h.
std::uint32_t systemTickCount();
void systemSleep(std::uint32_t milliseconds);

}  // namespace platform
