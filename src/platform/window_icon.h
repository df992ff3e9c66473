#pragma once

#include <cstdint>

namespace platform {

// The picture the desktop shows for the game's window: width x height straight
// 0xAARRGGBB pixels, row by row. The game binary sets it before main runs;
// without one (tests, tools) windows get the desktop's default.
struct WindowIcon {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

const WindowIcon& windowIcon();
// Always true, so that it can initialise a static.
bool setWindowIcon(const WindowIcon& icon);

}  // namespace platform
