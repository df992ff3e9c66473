#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace replay {

// The game's clock while a recording or a replay runs: it reads a tick that
// the recorder or replayer holds for the whole turn, and sleeps on the real
// clock, or not at all where the replay keeps its own pace.
class HeldClock final : public platform::Clock {
public:
    // tick outlives the clock; sleeper may be null.
    HeldClock(const std::uint32_t& tick, platform::Clock* sleeper) : tick_(tick), sleeper_(sleeper) {}
    HeldClock(const HeldClock&) = delete;
    HeldClock& operator=(const HeldClock&) = delete;

    std::uint32_t tickCount() override { return tick_; }
    void sleep(std::uint32_t milliseconds) override {
        if (sleeper_ != nullptr) sleeper_->sleep(milliseconds);
    }

private:
    const std::uint32_t& tick_;
    platform::Clock* sleeper_;
};

}  // namespace replay
