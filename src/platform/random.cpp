#include "platform/random.h"

#include <utility>

#include "platform/random_sequence.h"

namespace platform {
namespace {

RandomSequence& gameSequence() {
    static RandomSequence sequence;
    return sequence;
}

std::function<std::int32_t()>& randomSource() {
    static std::function<std::int32_t()> source;
    return source;
}

}  // namespace

std::int32_t randomNumber() {
    const auto& source = randomSource();
    // The game leans on the 0..32767 range (rand() % 3000 and the like) on every platform.
    return source ? source() : systemRandomNumber();
}

std::int32_t systemRandomNumber() { return gameSequence().next(); }

void seedRandomNumbers(std::uint32_t seed) { gameSequence().seed(seed); }

void setRandomSource(std::function<std::int32_t()> source) { randomSource() = std::move(source); }

}  // namespace platform
