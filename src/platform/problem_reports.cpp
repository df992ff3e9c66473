/*
 * Writes each reported line to stderr after a fixed prefix.
 */
#include "platform/problem_reports.h"

#include <cstdio>

namespace platform {

void StderrProblemReports::report(const std::string& text) { std::fprintf(stderr, "shooter: %s\n", text.c_str()); }

}  // namespace platform
