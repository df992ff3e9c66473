#include "platform/system_clock.h"
#include "platform/win32/win32_windows.h"

namespace platform {

std::uint32_t systemTickCount() { return static_cast<std::uint32_t>(GetTickCount()); }
void systemSleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
