#pragma once

#include <string>

namespace platform {

// Modal boxes with an OK button and no owner window, in which the game tells
// the player what stops it. Texts are in the Windows-1252 code page, as the
// game's data and messages are. One per running game, handed over by the
// backend (Services::boxes).
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void show(const std::string& caption, const std::string& text) = 0;
};

}  // namespace platform
