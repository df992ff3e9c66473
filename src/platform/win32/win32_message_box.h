#pragma once

#include <string>

namespace platform {

// The system's modal box with an OK button and no owner window; texts in the
// Windows-1252 code page, the system's own for the "A" functions.
void showWin32MessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
