#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "board_store.h"
#include "child_sandbox.h"
#include "connection_pool.h"
#include "replay/replay_event.h"

namespace board {

struct VerifierSettings {
    std::string program;  // this program, started with --verify as the child
    std::string game;     // the packed game whose data the rounds must be made with
    replay::Digest gameData{};
    std::string holder;   // who holds a lease: host and process
    Millis lease = 60 * 1000;
    // The child's wall time; its CPU time and memory are in limits.
    std::chrono::seconds wallTime{30};
    ChildLimits limits;
    // A job whose child died this often is refused.
    int attempts = 3;
    // Told what became of each job taken: a line for the board's log.
    std::function<void(const std::string&)> report = [](const std::string&) {};
};

// Takes verification jobs from the database and judges their rounds: the
// recording read, its ticket looked up, the replay run in a child, the
// verdict written. Jobs are taken with FOR UPDATE SKIP LOCKED under a lease,
// so boards on several machines share one queue; a board killed in the middle
// of a job loses nothing (the lease runs out and another takes it), and only
// the lease's holder writes the result.
class RoundVerifier {
public:
    RoundVerifier(ConnectionPool& pool, VerifierSettings settings, std::function<Millis()> clock);

    // Judges one waiting round; false when none waits.
    bool verifyOne();

private:
    ConnectionPool& pool_;
    VerifierSettings settings_;
    std::function<Millis()> clock_;
};

}  // namespace board
