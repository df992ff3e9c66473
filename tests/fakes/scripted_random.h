#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Takes over the platform's random numbers for the lifetime of the object:
// the scripted values come first, then fallback for every further draw.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<std::int32_t> values = {}, std::int32_t fallback = 0);
    ~ScriptedRandom();
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    void script(std::vector<std::int32_t> values);
    std::size_t drawn() const { return drawn_; }
    std::size_t left() const { return values_.size() - next_; }

private:
    std::vector<std::int32_t> values_;
    std::size_t next_ = 0;
    std::int32_t fallback_;
    std::size_t drawn_ = 0;
};
