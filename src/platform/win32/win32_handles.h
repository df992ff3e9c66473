#pragma once

#include "platform/win32/win32_windows.h"

#include "platform/messages.h"

namespace platform {

// Our window handles are the system's own.
inline HWND toHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle fromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }

}  // namespace platform
