#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// A clock that hands every call to another one, so that the game's clock can
// be swapped after the game exists (a recording holds the tick still for a
// turn, a replay reads the recorded one).
class ForwardingClock final : public Clock {
public:
    explicit ForwardingClock(Clock& inner) : inner_(&inner) {}

    Clock& inner() const { return *inner_; }
    void setInner(Clock& inner) { inner_ = &inner; }

    std::uint32_t tickCount() override { return inner_->tickCount(); }
    void sleep(std::uint32_t milliseconds) override { inner_->sleep(milliseconds); }

private:
    Clock* inner_;
};

}  // namespace platform
