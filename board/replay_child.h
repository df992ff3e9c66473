#pragma once

#include <string>

#include "child_sandbox.h"

namespace board {

// The child's side of a verification (shooter-board --verify RECORDING
// --game GAME): enters the sandbox, replays the recording with the game's
// data on the headless backend, as fast as it goes, and prints one line of
// JSON: {"outcome", "problem", "checkpoints", "rounds": [{"score", "name"}],
// "frames", "gameMilliseconds"}. Returns the process's exit code: 0 when it
// could judge, 1 when it could not start (the reason on standard error).
int replayInChild(const std::string& recording, const std::string& game, const ChildLimits& limits);

}  // namespace board
