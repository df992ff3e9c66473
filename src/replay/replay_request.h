#pragma once

#include <string>

// What the command line asks of the run besides the game: recording or
// replaying (at most one of the two paths is set), whether the game's changes
// of state are logged, and the shared board it plays for.
struct ReplayRequest {
    std::string recordPath;  // --record FILE
    std::string replayPath;  // --replay FILE
    bool fast = false;       // --fast: the replay as fast as the machine can
    std::string summaryPath; // --summary FILE: the replay's summary line, or what the board said, also goes there
    std::string stateLogPath; // --state-log FILE: a line for each change of the game's state
    std::string boardUrl;    // --board URL: rounds are played for the board there
    std::string boardName;   // --board-name NAME: the board's name for a round without a table entry
    // The recording is kept in memory as well (and made without recordPath):
    // rounds played for a board are sent from it.
    bool keepRecording = false;
};
