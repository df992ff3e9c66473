#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "replay/replay_event.h"

namespace board {

// What a received recording says of itself, read without playing it: its
// game data, its platform, where the game was seeded (and with which
// ticket) and where each round ended, on the recorded clock. Nothing in it
// is trusted yet: the replay proves it or refuses it.
struct RecordingFacts {
    enum class Ending { Closed, CutShort, Damaged, NotARecording };
    Ending ending = Ending::NotARecording;
    std::string problem;  // Damaged, NotARecording: what the reader said
    replay::Digest dataDigest{};
    std::string platform;
    struct Seeded {
        std::uint64_t event = 0;  // its place among the recording's events
        std::uint32_t tick = 0;   // the recorded clock when the seed came
        std::uint32_t seed = 0;
        std::string ticket;
    };
    std::vector<Seeded> seeds;
    struct RoundEnded {
        std::uint64_t event = 0;
        std::uint32_t tick = 0;
        std::int32_t score = 0;
        std::string name;
    };
    std::vector<RoundEnded> roundEnds;
};

RecordingFacts readRecordingFacts(std::istream& in);

}  // namespace board
