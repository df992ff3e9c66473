#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "replay/replay_request.h"

// What the running system offers the game before its window opens.
struct StartupProbe {
    // The running program's own file, where the game's data is appended.
    std::string ownPath;
    // Why no window can be shown; empty when a display is there.
    std::function<std::string()> displayProblem;
};

// The checks between the command line and the game's window: --help and
// --version print on out and end with 0, anything else on the command line is
// a usage error (2). A program file without the game's data, or a start that
// cannot show anything, says why on err and ends with exit code 1. Nothing
// when the game may start; otherwise the exit code. request, when given,
// receives what --record, --replay and --fast ask for.
std::optional<int> checkStartup(int argc, const char* const* argv, const StartupProbe& probe, std::ostream& out,
                                std::ostream& err, ReplayRequest* request = nullptr);

// True when the file at path carries a readable data archive with the
// settings the game loads first.
bool carriesGameData(const std::string& path);
