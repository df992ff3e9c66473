/*
 * Routes the tick and the sleep through settable hooks: while one is set, tickCount and sleepMs
 * call it instead of the system, and an empty function returns to the system.
 */
#include "platform/clock.h"

#include <utility>

#include "platform/system_clock.h"

namespace platform {
namespace {

std::function<std::uint32_t()>& tickSource() {
    // Built on first use, so a hook set during another file's static initialisation still finds
    // it.
    static std::function<std::uint32_t()> source;
    return source;
}

std::function<void(std::uint32_t)>& sleepHook() {
    static std::function<void(std::uint32_t)> hook;
    return hook;
}

}  // namespace

std::uint32_t tickCount() {
    const auto& source = tickSource();
    return source ? source() : systemTickCount();
}

void sleepMs(std::uint32_t milliseconds) {
    const auto& hook = sleepHook();
    if (hook) {
        hook(milliseconds);
        return;
    }
    systemSleep(milliseconds);
}

void setTickSource(std::function<std::uint32_t()> source) { tickSource() = std::move(source); }
void setSleepHook(std::function<void(std::uint32_t)> hook) { sleepHook() = std::move(hook); }

}  // namespace platform
