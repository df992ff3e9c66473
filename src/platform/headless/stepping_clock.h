#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// Time that passes only by sleeping: a game on it never waits, and a replay
// reads the recorded clock anyway.
class SteppingClock final : public Clock {
public:
    std::uint32_t tickCount() override { return now_; }
    void sleep(std::uint32_t milliseconds) override { now_ += milliseconds; }

private:
    std::uint32_t now_ = 0;
};

}  // namespace platform
