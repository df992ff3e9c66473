/*
 * Shows text in the system's modal message box and returns once it is closed.
 */
#include "platform/win32/win32_message_box.h"

#include "platform/win32/win32_windows.h"

namespace platform {

void showWin32MessageBox(const std::string& caption, const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

}  // namespace platform
