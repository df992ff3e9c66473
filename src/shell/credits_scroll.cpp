#include "shell/credits_scroll.h"

#include "platform/clock.h"

std::uint32_t CreditsScroll::distance() {
    if (!creditsStarted) {
        creditsStarted = true;
        creditsStart = platform::tickCount();
    }
    const std::uint32_t now = platform::tickCount();
    const std::uint32_t d = (now - creditsStart) / 10;
    if (d > 7000) creditsStart = now;  // a pass lasts 70 seconds, then the text enters again
    return d;
}
