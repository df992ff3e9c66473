#pragma once

#include <cstdint>

#include "platform/clock.h"

// The end screen's credits scroll, kept for the whole run of the program.
struct CreditsScroll {
    // How far the text has moved into the picture, one pixel per 10
    // milliseconds since the pass began; the first call begins the first
    // pass, and a pass ends after 70 seconds.
    std::uint32_t distance(platform::Clock& clock);

    bool creditsStarted = false;
    std::uint32_t creditsStart = 0;  // when the current pass began
};
