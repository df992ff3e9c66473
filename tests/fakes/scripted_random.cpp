/*
 * Hands out the scripted draws in order, then the generator's value or the fallback. script
 * replaces the list and restarts it but keeps the draw count.
 */
#include "fakes/scripted_random.h"

#include <utility>

ScriptedRandom::ScriptedRandom(std::vector<std::int32_t> values, std::int32_t fallback)
    : values_(std::move(values)), fallback_(fallback) {}

ScriptedRandom::ScriptedRandom(std::function<std::int32_t()> generator) : generator_(std::move(generator)) {}

std::int32_t ScriptedRandom::draw() {
    ++drawn_;
    if (next_ < values_.size()) return values_[next_++];
    return generator_ ? generator_() : fallback_;
}

void ScriptedRandom::script(std::vector<std::int32_t> values) {
    values_ = std::move(values);
    next_ = 0;
}
