#pragma once

#include <string>

namespace platform {

// The platform's own modal box with an OK button, for showMessageBox; texts
// in the Windows-1252 code page.
void showSystemMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
