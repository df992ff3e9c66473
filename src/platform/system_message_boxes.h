#pragma once

#include <string>

#include "platform/message_boxes.h"

namespace platform {

// A platform's boxes: each goes to stderr, since without a display no box can
// be shown, and then into the platform's own box where it has one.
class SystemMessageBoxes final : public MessageBoxes {
public:
    using Box = void (*)(const std::string& caption, const std::string& text);

    // box: the platform's own; none shows only the stderr line.
    explicit SystemMessageBoxes(Box box = nullptr) : box_(box) {}

    void show(const std::string& caption, const std::string& text) override;

private:
    Box box_;
};

}  // namespace platform
