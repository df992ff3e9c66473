#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/system_clock.h"
#include "platform/web/frame_timer.h"

namespace platform {

// The browser's clock as the page's game has it: a wait is where the page
// gets its turn, and the frame timer hears when it ended.
class PageClock final : public Clock {
public:
    explicit PageClock(FrameTimer& timer) : timer_(timer) {}

    std::uint32_t tickCount() override { return browser_.tickCount(); }
    void sleep(std::uint32_t milliseconds) override {
        browser_.sleep(milliseconds);
        timer_.waitEnded();
    }

private:
    SystemClock browser_;
    FrameTimer& timer_;
};

}  // namespace platform
