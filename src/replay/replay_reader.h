#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "replay/replay_event.h"

namespace replay {

// Reads a replay file event by event. Nothing in the file is trusted: every
// count and size is checked against the bounds of replay_event.h before
// anything is read or allocated for it, and a file that breaks a rule ends
// the reading with a problem that says where and what.
class ReplayReader {
public:
    enum class Status {
        Event,      // next() gave an event
        End,        // the closing mark: the recording ended with its game
        CutShort,   // the file ends before its closing mark (a killed game, a partial copy)
        Damaged,    // bytes that no recording holds
    };

    // in: positioned at the start of the file; must outlive the reader.
    explicit ReplayReader(std::istream& in);

    // Reads the header. False (with problem()) when the file is not a replay
    // file, or one of a version this game does not read.
    bool readHeader();
    const ReplayHeader& header() const { return header_; }

    // The next event. After End, CutShort or Damaged it keeps giving that.
    Status next(ReplayEvent& event);

    // What is wrong, for the player: empty while nothing is.
    const std::string& problem() const { return problem_; }
    // Bytes read so far, the header included.
    std::uint64_t offset() const { return offset_; }
    // Events read so far.
    std::uint64_t events() const { return events_; }

private:
    std::uint8_t byte();
    std::uint64_t varint();
    std::int64_t signedVarint();
    std::int32_t signed32(const char* what);
    std::uint32_t unsigned32(const char* what);
    std::uint32_t tickStep();
    void text(std::string& out, std::size_t limit, const char* what);
    // length bytes of printable ASCII, at most limit.
    void printable(std::string& out, std::uint64_t length, std::size_t limit, const char* what);
    bool readHeaderTail();
    void point(platform::LParam& lParam);
    Status readEvent(ReplayEvent& event);

    std::istream& in_;
    ReplayHeader header_;
    std::string problem_;
    Status finished_ = Status::Event;
    std::uint64_t offset_ = 0;
    std::uint64_t events_ = 0;
    std::uint32_t lastTick_ = 0;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
};

}  // namespace replay
