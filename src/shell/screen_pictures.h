#pragma once

#include "display/font.h"
#include "display/surface.h"

// The pictures and fonts the screens draw, read from the data.
struct ScreenPictures {
    // Gives up every picture; the fields stay, empty, to be loaded again.
    void destroy();

    Surface cursor;      // the crosshair, "cur.nl"
    Surface ammoIcon;    // one cartridge, "muni.nl"
    Font smallFont;      // "fonts.nl"
    Font bigFont;        // "font.nl"
    Surface titleImage;  // the title picture
    Surface titleGrey;   // its grey copy, which only the loading screen shows
    Surface endImage;    // the end screen's picture
};
