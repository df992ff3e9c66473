#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace replay {

// A small digest of the game's state, written into a recording at regular
// intervals and at the end, and compared by a replay at the same places: a
// build that plays differently is caught where it parts from the recording.
// The figures, popups, effects and table are digests of every field they hold.
// Milliseconds of game time between two checkpoints.
constexpr std::uint32_t kCheckpointInterval = 1000;

struct Checkpoint {
    std::int32_t state = 0;
    std::int32_t score = 0;
    std::int32_t secondsLeft = 0;
    std::int32_t shotsLeft = 0;
    std::int32_t scroll = 0;
    std::uint32_t figures = 0;
    std::uint32_t popups = 0;
    std::uint32_t effects = 0;
    std::uint32_t table = 0;

    bool operator==(const Checkpoint& other) const;
    bool operator!=(const Checkpoint& other) const { return !(*this == other); }
};

// What differs between a replayed checkpoint and the recorded one, in words:
// "score 300, recorded 250; figures differ". Empty when they agree.
std::string checkpointDifference(const Checkpoint& replayed, const Checkpoint& recorded);

// FNV-1a over 32-bit values, the same on every platform.
class StateDigest {
public:
    void add(std::uint32_t value);
    void add(std::int32_t value) { add(static_cast<std::uint32_t>(value)); }
    void add(const std::string& text);
    std::uint32_t value() const { return value_; }

private:
    std::uint32_t value_ = 2166136261u;
};

// A round the game played: its final score and the name entered for it, if any.
struct PlayedRound {
    std::int32_t score = 0;
    std::string name;
    bool operator==(const PlayedRound& other) const { return score == other.score && name == other.name; }
};

// How a recorded or replayed game went, as the one-line summary tells it.
struct GameSummary {
    std::vector<PlayedRound> rounds;
    std::uint64_t frames = 0;
    std::uint32_t gameMilliseconds = 0;
    bool operator==(const GameSummary& other) const {
        return rounds == other.rounds && frames == other.frames && gameMilliseconds == other.gameMilliseconds;
    }
    bool operator!=(const GameSummary& other) const { return !(*this == other); }
};

// "rounds 2 (5000 "Robin", 300); frames 5412; game time 95.3 s"
std::string summaryText(const GameSummary& summary);

// Seconds with one decimal: "41.2 s".
std::string secondsText(std::uint32_t milliseconds);

// What the recorder and the replayer read of the game: its checkpoint, at
// every idle turn of the loop what has become of its rounds, and the window it
// plays in (a replay's messages go to it, and its end closes it).
class GameProbe {
public:
    virtual ~GameProbe() = default;
    virtual Checkpoint checkpoint() const = 0;
    // Notes a round that ended and a name that was entered since the last call.
    virtual void observe() = 0;
    virtual const std::vector<PlayedRound>& rounds() const = 0;
    // How many of rounds() have ended for good: their score and name are final
    // (a name was entered, the table was left, or the round left with Escape).
    virtual std::size_t finishedRounds() const = 0;
    // 0 while the game has no window yet.
    virtual platform::WindowHandle window() const = 0;
};

}  // namespace replay
