#pragma once

#include "platform/messages.h"

// The game's one window as the shell keeps it: the handle, the display mode
// it shows and whether the loop runs frames.
struct MainWindow {
    bool fullscreen = false;           // the display runs full screen
    platform::WindowHandle window = 0;  // none until the shell made it
    bool active = false;               // not minimised: the loop runs frames
};
