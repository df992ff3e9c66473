#pragma once

#include <cstdint>

#include "platform/random_sequence.h"
#include "platform/random_source.h"

namespace platform {

// The game's draws on every platform: one RandomSequence, never seeded until
// someone seeds it, so that every build plays the figures the Windows
// program plays. What each backend hands over.
class SequenceRandomSource final : public RandomSource {
public:
    SequenceRandomSource() = default;
    explicit SequenceRandomSource(std::uint32_t seed) : sequence_(seed) {}

    std::int32_t draw() override { return sequence_.next(); }
    void seed(std::uint32_t seed) override { sequence_.seed(seed); }

private:
    RandomSequence sequence_;
};

}  // namespace platform
