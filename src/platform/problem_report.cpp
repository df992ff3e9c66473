/*
 * Sends each report to the sink set through setProblemSink, or to stderr with a fixed prefix when
 * none is set; the sink lives in a function-local static.
 */
#include "platform/problem_report.h"

#include <cstdio>
#include <utility>

namespace platform {

namespace {

std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> instance;
    return instance;
}

}  // namespace

void reportProblem(const std::string& text) {
    if (sink()) {
        sink()(text);
        return;
    }
    std::fprintf(stderr, "shooter: %s\n", text.c_str());
}

void setProblemSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }

}  // namespace platform
