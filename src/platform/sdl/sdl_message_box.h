#pragma once

#include <string>

namespace platform {

// SDL's own modal box with an OK button; texts in the Windows-1252 code page.
// Fails quietly where no display exists.
void showSdlMessageBox(const std::string& caption, const std::string& text);

}  // namespace platform
