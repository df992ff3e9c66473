#include "shell/view.h"

#include "shell/edge_scroll.h"

void View::scrollAtEdge(std::int32_t width, std::int32_t maxScroll, platform::Clock& clock) {
    const std::uint32_t now = clock.tickCount();
    scrollX += edgeScrollStep(mouseX, width, now - lastScrollTick);
    // Read again rather than taken from now, as the game always has: a clock
    // that moves within the frame counts the next step from here.
    lastScrollTick = clock.tickCount();
    if (scrollX < 0) scrollX = 0;
    if (scrollX > maxScroll) scrollX = maxScroll;
}
