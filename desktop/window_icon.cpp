// The game's window icon, drawn by shooter-gen from the game's own art and
// built into the game binary (the data archive has no place for it).
#include "platform/window_icon.h"

namespace {

const std::uint32_t kPixels[] = {
#include "window-icon.inc"
};

static_assert(sizeof kPixels / sizeof kPixels[0] == 48 * 48, "the generator draws the window icon at 48x48");

const bool kRegistered = platform::setWindowIcon({48, 48, kPixels});

}  // namespace
