#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "replay/replay_event.h"

namespace replay {

// Writes a replay file as the game goes: the header at once, then each event
// in a compact form. Every idle turn (a frame) goes out to the file, so a
// game that is killed leaves everything up to its last frame.
class ReplayWriter {
public:
    // out: an open file, not owned (a test may pass a memory stream); null
    // for a recording kept only in memory (see keepCopy).
    ReplayWriter(std::FILE* out, const ReplayHeader& header, bool keep = false);
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    void step(const LoopStep& step);
    // Versions 1 and 2 only: a version-3 replay draws its numbers itself.
    void random(std::int32_t value);
    // Version 3.
    void seed(const Reseed& reseed);
    void roundEnd(const PlayedRound& round);
    void store(const StoreRead& read);
    void clientArea(const platform::Rect& area);
    void checkpoint(const Checkpoint& checkpoint);
    void summary(const GameSummary& summary);
    // The closing mark of a recording that ended with its game.
    void end();
    void flush();

    // False once a write failed; the game goes on unrecorded.
    bool good() const { return good_; }

    // With keep: every byte written so far (up to the last flush), as the file has them.
    const std::string& copy() const { return copy_; }

private:
    void put(std::uint8_t byte) { pending_.push_back(static_cast<char>(byte)); }
    void putVarint(std::uint64_t value);
    void putSigned(std::int64_t value);
    void putText(const std::string& text);
    // A length byte and the bytes, for the header's texts.
    void putShortText(const std::string& text);

    std::FILE* out_;
    std::string pending_;
    std::uint32_t lastTick_;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    bool good_ = true;
    bool keep_;
    std::string copy_;
};

}  // namespace replay
