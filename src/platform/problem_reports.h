#pragma once

#include <string>

namespace platform {

// Lines for whoever started the game: damaged data that stops the loading
// names its file and record here, so that a gallery maker can find the fault
// while the player only sees the loading screen stay. One per running game,
// handed over by the backend (Services::problems).
class ProblemReports {
public:
    virtual ~ProblemReports() = default;
    virtual void report(const std::string& text) = 0;
};

// Each line on stderr, as every platform keeps them.
class StderrProblemReports final : public ProblemReports {
public:
    void report(const std::string& text) override;
};

}  // namespace platform
