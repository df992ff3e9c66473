/*
 * tickCount is steady-clock milliseconds cut to 32 bits, so it wraps about every 49.7 days and
 * only differences between readings mean anything; sleep blocks the calling thread.
 */
#include "platform/system_clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t SystemClock::tickCount() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

void SystemClock::sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
