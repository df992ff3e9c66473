#pragma once

#include <string>

// What the command line asks of recording and replaying: at most one of the
// two paths is set.
struct ReplayRequest {
    std::string recordPath;  // --record FILE
    std::string replayPath;  // --replay FILE
    bool fast = false;       // --fast: the replay as fast as the machine can
    std::string summaryPath; // --summary FILE: the replay's summary line also goes there
};
