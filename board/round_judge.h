#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "board_store.h"
#include "recording_facts.h"
#include "replay/replay_event.h"
#include "replay/replay_session.h"

namespace board {

// A ticket as the board issued it.
struct IssuedRecord {
    std::string ticket;
    std::uint32_t seed = 0;
    Millis issued = 0;
    Millis expires = 0;
    bool used = false;
};

// What the board knows when it judges a round.
struct RoundEvidence {
    RecordingFacts facts;
    replay::Digest boardData{};
    // The ticket the recording's last seed names, as the board issued it;
    // nothing when the board never issued it.
    std::optional<IssuedRecord> ticket;
    Millis received = 0;
    // The replay's verdict; nothing when the recording was not replayed
    // (it failed an earlier check).
    std::optional<replay::ReplayVerdict> replay;
    // How far the game's time from the seed to the round's end may lie from
    // the real time between the ticket and the round: a fixed part for the
    // network and a share for clocks that run a little apart.
    Millis slack = 5000;
    double slackShare = 0.01;
};

struct Judgement {
    bool verified = false;
    std::string reason;  // refused: why, in words
    std::int32_t score = 0;
    std::string name;
    std::string platform;
};

// Whether the recording needs replaying: false when a check that does not
// need the replay already refuses it (the judgement then says why).
bool needsReplay(const RoundEvidence& evidence);

// Verified only when the recording is whole up to the round's end, made
// with the board's game data, seeded with an unused, unexpired ticket's own
// seed, replayed to the round's end with every checkpoint matching, and the
// game's time from the seed to the round's end keeps to the real time
// between the ticket and the round.
Judgement judge(const RoundEvidence& evidence);

}  // namespace board
