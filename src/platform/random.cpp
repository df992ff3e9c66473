#include "platform/random.h"

#include <cstdlib>
#include <utility>

namespace platform {
namespace {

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

std::int32_t systemRandomNumber() { return static_cast<std::int32_t>(std::rand() & 0x7FFF); }

void setRandomSource(std::function<std::int32_t()> source) { randomSource() = std::move(source); }

}  // namespace platform
