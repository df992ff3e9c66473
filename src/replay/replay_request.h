#pragma once

#include <string>

// What the command line asks of recording and replaying (at most one of the
// two paths is set), and whether the game's changes of state are logged.
struct ReplayRequest {
    std::string recordPath;  // --record FILE
    std::string replayPath;  // --replay FILE
    bool fast = false;       // --fast: the replay as fast as the machine can
    std::string summaryPath; // --summary FILE: the replay's summary line also goes there
    std::string stateLogPath; // --state-log FILE: a line for each change of the game's state
};
