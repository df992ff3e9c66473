/*
 * Holds the one window icon in a function-local static, built on first use, so a static
 * initialiser elsewhere can set it before main.
 */
#include "platform/window_icon.h"

namespace platform {
namespace {

WindowIcon& stored() {
    static WindowIcon icon;
    return icon;
}

}  // namespace

const WindowIcon& windowIcon() { return stored(); }

bool setWindowIcon(const WindowIcon& icon) {
    stored() = icon;
    return true;
}

}  // namespace platform
