#pragma once

#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/headless/headless_video_system.h"
#include "platform/headless/headless_window_system.h"
#include "platform/headless/stepping_clock.h"
#include "platform/problem_reports.h"
#include "platform/sequence_random_source.h"
#include "platform/system_message_boxes.h"

namespace platform {

// The game without a screen, sound or store: for replaying recordings where
// nobody watches (the board's verification). Video is memory, the window
// system has no user, time passes only when the game sleeps, and the random
// numbers are the game's own sequence. What the program tells goes to
// standard output and standard error.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(std::string ownPath) : ownPath_(std::move(ownPath)) {}

    Services services() override;
    std::string ownPath() override { return ownPath_; }
    std::string displayProblem() override { return std::string(); }
    void runUnpaced() override {}
    void tell(const std::string& text, bool problem) override;
    void print(const std::string& text) override;

private:
    std::string ownPath_;
    HeadlessWindowSystem windows_;
    HeadlessVideoSystem video_;
    SteppingClock clock_;
    SequenceRandomSource random_;
    SystemMessageBoxes boxes_;  // a line on standard error
    StderrProblemReports problems_;
};

}  // namespace platform
