#include "shell/startup.h"

#include "platform/display_check.h"

namespace {

constexpr const char* kProgram = "shooter";

}  // namespace

std::optional<int> checkStartup(int, const char* const*, const StartupProbe& probe, std::ostream&,
                                std::ostream& err) {
    const std::string problem = probe.displayProblem ? probe.displayProblem() : std::string();
    if (!problem.empty()) {
        err << kProgram << ": no display could be opened: " << problem << '\n';
        return 1;
    }
    return std::nullopt;
}

StartupProbe systemProbe() {
    StartupProbe probe;
    probe.displayProblem = platform::displayProblem;
    return probe;
}
