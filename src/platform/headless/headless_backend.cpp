/*
 * Hands out the headless parts as one Services set whose pointers stay valid only while the
 * backend lives.
 */
#include "platform/headless/headless_backend.h"

#include <cstdio>

#include "platform/services.h"

namespace platform {

Services HeadlessBackend::services() {
    Services services;
    // One object fills both slots, since it is the queue and the window control at once.
    services.messages = &windows_;
    services.windows = &windows_;
    services.video = &video_;
    services.clock = &clock_;
    services.random = &random_;
    services.boxes = &boxes_;
    services.problems = &problems_;
    return services;
}

void HeadlessBackend::print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void HeadlessBackend::tell(const std::string& text, bool problem) {
    std::FILE* to = problem ? stderr : stdout;
    std::fputs(text.c_str(), to);
    std::fflush(to);
}

}  // namespace platform
