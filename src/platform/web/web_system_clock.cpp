// The browser's clock. Sleeping hands control back to the page (Asyncify), so
// the canvas is shown, input arrives and the sound keeps playing while the
// game waits; a blocking sleep would freeze the tab.
#include "platform/system_clock.h"

#include <emscripten.h>

#include <cmath>

namespace platform {

std::uint32_t SystemClock::tickCount() {
    // A double of milliseconds since the page opened: wraps like the tick.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(emscripten_get_now())));
}

void SystemClock::sleep(std::uint32_t milliseconds) { emscripten_sleep(milliseconds); }

}  // namespace platform
