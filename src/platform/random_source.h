#pragma once

#include <cstdint>

namespace platform {

// Where the game draws its random numbers: one per running game, handed over
// by the backend (Services::random).
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // 0 to 32767 on every platform: the game leans on that range
    // (draw() % 3000 and the like).
    virtual std::int32_t draw() = 0;
    // Starts the sequence over from a seed of at most 31 bits (the shared
    // board seeds a round).
    virtual void seed(std::uint32_t seed) = 0;
};

}  // namespace platform
