#pragma once

#include <cstdint>

#include "platform/clock.h"

// Where the player looks and points: the landscape's scroll position and the
// mouse in client coordinates.
struct View {
    explicit View(std::uint32_t now) : lastScrollTick(now) {}

    void pointAt(std::int32_t x, std::int32_t y) {
        mouseX = x;
        mouseY = y;
    }
    // The mouse-edge step of a round's frame, by the time since the last one,
    // kept between 0 and maxScroll (a negative maxScroll wins).
    void scrollAtEdge(std::int32_t width, std::int32_t maxScroll, platform::Clock& clock);

    std::int32_t scrollX = 0;
    std::int32_t mouseX = 0;
    std::int32_t mouseY = 0;
    std::uint32_t lastScrollTick;  // when the mouse edge last scrolled
};
