#include "shell/view.h"

#include "platform/clock.h"
#include "shell/edge_scroll.h"

void View::scrollAtEdge(std::int32_t width, std::int32_t maxScroll) {
    const std::uint32_t now = platform::tickCount();
    scrollX += edgeScrollStep(mouseX, width, now - lastScrollTick);
    // Read again rather than taken from now, as the game always has: a clock
    // that moves within the frame counts the next step from here.
    lastScrollTick = platform::tickCount();
    if (scrollX < 0) scrollX = 0;
    if (scrollX > maxScroll) scrollX = maxScroll;
}
