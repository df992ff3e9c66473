#pragma once

#include <cstdint>

namespace platform {

// The system's millisecond tick and its sleep, as the game has always used
// them: one per running game, handed over by the backend (Services::clock).
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since some start, 32 bits wide: differences wrap modulo
    // 2^32, so always subtract ticks as uint32_t.
    virtual std::uint32_t tickCount() = 0;
    // Gives the processor away for about that long.
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

}  // namespace platform
