#pragma once

#include <functional>
#include <string>

namespace platform {

// A modal box with an OK button and no owner window. Texts are in the
// Windows-1252 code page, as the game's data and messages are. The text also
// goes to stderr, since without a display no box can be shown; a platform
// without boxes shows only that.
void showMessageBox(const std::string& caption, const std::string& text);

// The platform's own box, set by its backend when it starts. An empty
// function leaves stderr alone.
void setSystemMessageBox(std::function<void(const std::string&, const std::string&)> box);

// Tests capture the boxes instead of showing them. An empty function restores
// the platform's box.
void setMessageBoxSink(std::function<void(const std::string&, const std::string&)> sink);

}  // namespace platform
