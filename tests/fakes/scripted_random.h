#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/random_source.h"

// Draws that a test chooses: the scripted values come first, then fallback
// for every further draw, or whatever a generator gives. Seeding changes
// nothing.
class ScriptedRandom final : public platform::RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::int32_t> values = {}, std::int32_t fallback = 0);
    explicit ScriptedRandom(std::function<std::int32_t()> generator);
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    std::int32_t draw() override;
    void seed(std::uint32_t) override {}

    void script(std::vector<std::int32_t> values);
    std::size_t drawn() const { return drawn_; }
    std::size_t left() const { return values_.size() - next_; }

private:
    std::vector<std::int32_t> values_;
    std::size_t next_ = 0;
    std::int32_t fallback_ = 0;
    std::function<std::int32_t()> generator_;
    std::size_t drawn_ = 0;
};
