#pragma once

#include <cstdint>

#include "platform/random_source.h"

namespace platform {

// A random source that hands every call to another one, so that the game's
// draws can come from elsewhere after the game exists (a recording's or a
// replay's own sequence, or the draws an old recording holds).
class ForwardingRandomSource final : public RandomSource {
public:
    explicit ForwardingRandomSource(RandomSource& inner) : inner_(&inner) {}

    RandomSource& inner() const { return *inner_; }
    void setInner(RandomSource& inner) { inner_ = &inner; }

    std::int32_t draw() override { return inner_->draw(); }
    void seed(std::uint32_t seed) override { inner_->seed(seed); }

private:
    RandomSource* inner_;
};

}  // namespace platform
