#include "shell/credits_scroll.h"

#include "platform/clock.h"

std::uint32_t CreditsScroll::distance(platform::Clock& clock) {
    if (!creditsStarted) {
        creditsStarted = true;
        creditsStart = clock.tickCount();
    }
    const std::uint32_t now = clock.tickCount();
    const std::uint32_t d = (now - creditsStart) / 10;
    if (d > 7000) creditsStart = now;  // a pass lasts 70 seconds, then the text enters again
    return d;
}
