#include "fakes/scripted_random.h"

#include <utility>

#include "platform/random.h"

ScriptedRandom::ScriptedRandom(std::vector<std::int32_t> values, std::int32_t fallback)
    : values_(std::move(values)), fallback_(fallback) {
    platform::setRandomSource([this] {
        ++drawn_;
        return next_ < values_.size() ? values_[next_++] : fallback_;
    });
}

ScriptedRandom::~ScriptedRandom() { platform::setRandomSource({}); }

void ScriptedRandom::script(std::vector<std::int32_t> values) {
    values_ = std::move(values);
    next_ = 0;
}
