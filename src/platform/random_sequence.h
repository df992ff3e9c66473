#pragma once

#include <cstdint>

namespace platform {

// The game's random numbers, the same on every platform: the formula of the
// Windows C runtime's rand(), so that a build on any platform plays the
// figures the Windows program plays. Each draw moves the state to
// state * 214013 + 2531011 (modulo 2^32) and gives bits 16 to 30 of it,
// 0 to 32767. A sequence that was never seeded starts at 1, as rand() does.
class RandomSequence {
public:
    static constexpr std::uint32_t kUnseeded = 1;
    // Seeds are 31 bits wide: what a recording or a ticket may carry.
    static constexpr std::uint32_t kMaxSeed = 0x7FFFFFFF;

    RandomSequence() = default;
    explicit RandomSequence(std::uint32_t seed) : state_(seed) {}

    void seed(std::uint32_t seed) { state_ = seed; }
    std::int32_t next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<std::int32_t>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_ = kUnseeded;
};

}  // namespace platform
