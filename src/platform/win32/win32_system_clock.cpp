/*
 * Reads the system's millisecond tick count and sleeps through the system's own Sleep.
 */
#include "platform/system_clock.h"
#include "platform/win32/win32_windows.h"

namespace platform {

std::uint32_t SystemClock::tickCount() { return static_cast<std::uint32_t>(GetTickCount()); }
void SystemClock::sleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
