#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_value_store.h"
#include "platform/messages.h"
#include "replay/checkpoint.h"

// What a recorded game took in, one event at a time, and the fixed facts at
// the head of a replay file. docs/replay.md describes the bytes.
namespace replay {

using Digest = std::array<std::uint8_t, 16>;

constexpr char kMagic[8] = {'S', 'H', 'O', 'O', 'T', 'R', 'E', 'C'};
// Version 2 added the client area, checkpoints and the summary; version-1
// files still play, without checks. Version 3 carries no random draws: the
// replay draws them itself from the start seed and the seed events, and each
// round's end is written as it ends.
constexpr std::uint16_t kVersion = 3;
constexpr std::uint16_t kOldestVersion = 1;
// The part of the header every version has; version 3 adds the start seed,
// the program's version and the platform behind it.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 2 + 16 + 4;

// Bounds on what one event may carry: a file that claims more is damaged.
constexpr std::size_t kMaxKeyPath = 1024;
constexpr std::size_t kMaxValueName = 256;
constexpr std::size_t kMaxValueBytes = 1 << 20;
constexpr std::size_t kMaxRounds = 1 << 20;
constexpr std::size_t kMaxName = 64;
constexpr std::size_t kMaxProgramVersion = 32;
constexpr std::size_t kMaxPlatform = 16;
constexpr std::size_t kMaxTicket = 64;

// A recorded message that went to the game's window, whatever its handle was.
constexpr platform::WindowHandle kRecordedWindow = 1;

struct ReplayHeader {
    std::uint16_t version = kVersion;
    // MD5 of the game data archive the recording was made with.
    Digest dataDigest{};
    // The clock at the start, before the window opened.
    std::uint32_t startTick = 0;
    // Version 3: the random sequence's seed at the start (at most 31 bits;
    // RandomSequence::kUnseeded for a game that never seeded it), the version
    // of the program that recorded it and its platform ("linux", "windows",
    // "web"), each printable ASCII.
    std::uint32_t startSeed = 1;
    std::string programVersion;
    std::string platform;
};

// One turn of the message loop: it found no message (and ran a frame when the
// window was not minimised), took a message, or took the quit. Sent: not a
// turn, but a message the window system handed the window procedure directly
// while the loop asked it for messages (version 2).
struct LoopStep {
    enum class Kind : std::uint8_t { Idle, Message, Quit, Sent };
    Kind kind = Kind::Idle;
    // The clock for this turn: every tick read until the next turn is this one.
    std::uint32_t tick = 0;
    // Message: the message (window 0 or kRecordedWindow). Quit: wParam is the exit code.
    platform::Message message;
};

// What the store answered when the game opened a key or read a value.
struct StoreRead {
    enum class Kind : std::uint8_t { OpenKey, CreateKey, Value };
    Kind kind = Kind::OpenKey;
    platform::StoreRoot root = platform::StoreRoot::User;
    std::string name;  // the key's path, or the value's name
    bool found = false;
    platform::StoreValueType type = platform::StoreValueType::Binary;
    std::uint64_t size = 0;           // the size the store reported
    std::vector<std::uint8_t> bytes;  // the value, when found
};

// Version 3: the random sequence was seeded where the recording stands, with
// the ticket the seed came with (the shared board's; empty for none).
struct Reseed {
    std::uint32_t seed = 1;
    std::string ticket;
};

struct ReplayEvent {
    enum class Kind : std::uint8_t { Step, Random, Store, ClientArea, Checkpoint, Summary, End, Seed, RoundEnd };
    Kind kind = Kind::End;
    LoopStep step;
    std::int32_t random = 0;
    Reseed seed;
    // Version 3: a round's score and name, once both are final.
    PlayedRound roundEnd;
    StoreRead store;
    // The client area the frame read, whenever it differs from the one before.
    platform::Rect clientArea;
    Checkpoint checkpoint;
    GameSummary summary;
};

}  // namespace replay
