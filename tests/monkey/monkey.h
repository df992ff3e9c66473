#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The monkey: the real program on fakes, played by a random player of its
// own (clicks anywhere, the mouse parked at the edges, keys held and typed,
// display switches, jumps of the clock), with the game's invariants checked
// after every frame. Each run is recorded and then replayed, and the replay
// must end where the recorded game ended.
namespace monkey {

struct RunOptions {
    std::uint32_t seed = 1;
    // Frames the player gets before it closes the window; the game may end sooner.
    std::int64_t frames = 2000;
    // The program file (game_data's writeProgram) and a folder for the recording.
    std::string programPath;
    std::string folder;
    // Frames between two measurements of the heap, and the first of them.
    std::int64_t heapEvery = 500;
    std::int64_t heapWarmUp = 1000;
    // Bytes the heap may grow past the first measurement before it counts as a leak.
    std::int64_t heapSlack = 4 * 1024 * 1024;
};

struct RunResult {
    std::int64_t frames = 0;         // frames of the recorded game
    std::int64_t playingFrames = 0;  // of those, frames inside a round
    std::int64_t checks = 0;         // invariant checks made, the replay's included
    std::int32_t exitCode = -1;
    // Each names the seed, the frame and what failed; empty when all held.
    std::vector<std::string> findings;
};

// The program file of the monkey's game: the round game of the shell tests
// with a round of roundSeconds. Written to a fresh temporary folder.
std::string writeGame(std::int32_t roundSeconds);

// Where a run's recording goes; it stays there when the run found something.
std::string recordingPath(const RunOptions& options);

// Plays, records and replays one run.
RunResult run(const RunOptions& options);

}  // namespace monkey
