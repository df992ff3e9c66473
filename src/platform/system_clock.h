#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// The system's own millisecond tick and sleep. Each system library (posix,
// win32, web) defines it; a backend hands one over as its clock.
class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override;
    void sleep(std::uint32_t milliseconds) override;
};

}  // namespace platform
