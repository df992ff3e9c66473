#pragma once

#include <cstdint>

#include "platform/clock.h"

// A clock that moves only when told to. Sleeping advances it, so loops that
// sleep between frames move time forward.
class ManualClock final : public platform::Clock {
public:
    explicit ManualClock(std::uint32_t start = 1000) : now_(start) {}
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    std::uint32_t tickCount() override { return now_; }
    void sleep(std::uint32_t milliseconds) override {
        slept_ += milliseconds;
        now_ += milliseconds;
    }

    std::uint32_t now() const { return now_; }
    void set(std::uint32_t tick) { now_ = tick; }
    void advance(std::uint32_t milliseconds) { now_ += milliseconds; }
    // Milliseconds slept on this clock so far.
    std::uint64_t slept() const { return slept_; }

private:
    std::uint32_t now_;
    std::uint64_t slept_ = 0;
};
