/*
 * Decodes a replay file into events. The file begins with a fixed-size header: magic, version,
 * data digest and start tick, plus from version 3 a seed and two length-prefixed names. Then come
 * events, each a one-byte code followed by fields mostly in base-128 varints. Ticks and points are
 * stored as deltas from the previous event, so lastTick_, lastX_ and lastY_ carry state between
 * events, and events must be read in order after readHeader succeeds. Any error inside an event is
 * thrown, then caught in next(), which turns it into a CutShort or Damaged status that stays and a
 * problem naming the byte where that event began.
 */
#include "replay/replay_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/game_error.h"
#include "platform/random_sequence.h"
#include "replay/replay_codes.h"

namespace replay {

using namespace codes;

namespace {

// The file ends inside an event.
class CutShortError : public GameError {};

}  // namespace

ReplayReader::ReplayReader(std::istream& in) : in_(in) {}

// Every byte after the fixed header goes through here, so offset_ counts them all. End of stream
// throws CutShortError, which callers tell apart from other GameErrors to report a truncated file
// rather than a damaged one.
std::uint8_t ReplayReader::byte() {
    const int c = in_.get();
    if (c == std::char_traits<char>::eof()) throw CutShortError();
    ++offset_;
    return static_cast<std::uint8_t>(c);
}

// Little-endian, seven bits per byte, with bit 0x80 meaning more bytes follow. For example, 0xAC
// 0x02 gives 0x2C | 2 << 7 = 44 + 256 = 300. The 0xFE mask at shift 63 also rejects a set
// continuation bit, so the loop never reads an eleventh byte.
std::uint64_t ReplayReader::varint() {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t b = byte();
        // The tenth byte holds the top bit of 64 and nothing more.
        if (shift == 63 && (b & 0xFE) != 0) throw GameError("a number longer than 64 bits");
        value |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return value;
    }
}

std::int64_t ReplayReader::signedVarint() { return unzigzag(varint()); }

// The value is decoded at 64 bits and then range-checked, so an oversized number is reported as
// damage instead of being silently truncated.
std::int32_t ReplayReader::signed32(const char* what) {
    const std::int64_t value = signedVarint();
    if (value < INT32_MIN || value > INT32_MAX) throw GameError(std::string(what) + " out of range");
    return static_cast<std::int32_t>(value);
}

std::uint32_t ReplayReader::unsigned32(const char* what) {
    const std::uint64_t value = varint();
    if (value > UINT32_MAX) throw GameError(std::string(what) + " out of range");
    return static_cast<std::uint32_t>(value);
}

// The sum wraps modulo 2^32 like a 32-bit tick counter: a last tick of 0xFFFFFFF0 plus a step of
// 0x20 gives 0x10.
std::uint32_t ReplayReader::tickStep() {
    const std::uint64_t delta = varint();
    if (delta > UINT32_MAX) throw GameError("a clock step longer than the clock");
    lastTick_ += static_cast<std::uint32_t>(delta);
    return lastTick_;
}

// The length is checked against limit before anything is appended, so a claimed huge length cannot
// grow the string. A file ending midway throws CutShortError with out partly filled.
void ReplayReader::text(std::string& out, std::size_t limit, const char* what) {
    const std::uint64_t length = varint();
    if (length > limit) throw GameError(std::string(what) + " of " + std::to_string(length) + " bytes");
    out.clear();
    for (std::uint64_t i = 0; i < length; ++i) out.push_back(static_cast<char>(byte()));
}

// Deltas are added in 64 bits and checked before lastX_ and lastY_ change. Example: a last point
// of (100, 50) and deltas -3, +4 give (97, 54). Each coordinate must fit 16 signed bits.
void ReplayReader::point(platform::LParam& lParam) {
    const std::int64_t x = lastX_ + signedVarint();
    const std::int64_t y = lastY_ + signedVarint();
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) throw GameError("a point off any screen");
    lastX_ = static_cast<std::int32_t>(x);
    lastY_ = static_cast<std::int32_t>(y);
    lParam = platform::pointParam(lastX_, lastY_);
}

// gcount tells how much of the fixed header arrived. The magic is judged first, so a short file
// with the right magic is CutShort while anything else (even one shorter than the magic) is
// Damaged.
bool ReplayReader::readHeader() {
    char head[kHeaderBytes];
    in_.read(head, sizeof head);
    offset_ = static_cast<std::uint64_t>(in_.gcount());
    if (offset_ < sizeof kMagic || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
        problem_ = "not a recording of this game";
        finished_ = Status::Damaged;
        return false;
    }
    if (offset_ < sizeof head) {
        problem_ = "the file ends inside its header";
        finished_ = Status::CutShort;
        return false;
    }
    // After the magic: a 2-byte little-endian version (bytes 03 00 give 3), a 16-byte digest, then
    // a 4-byte little-endian start tick.
    const auto* p = reinterpret_cast<const std::uint8_t*>(head) + sizeof kMagic;
    header_.version = static_cast<std::uint16_t>(p[0] | p[1] << 8);
    std::copy(p + 2, p + 18, header_.dataDigest.begin());
    header_.startTick = static_cast<std::uint32_t>(p[18]) | static_cast<std::uint32_t>(p[19]) << 8 |
                        static_cast<std::uint32_t>(p[20]) << 16 | static_cast<std::uint32_t>(p[21]) << 24;
    if (header_.version < kOldestVersion || header_.version > kVersion) {
        problem_ = "a recording of format version " + std::to_string(header_.version) + "; this game reads versions " +
                   std::to_string(kOldestVersion) + " to " + std::to_string(kVersion);
        finished_ = Status::Damaged;
        return false;
    }
    // lastTick_ is set only once the whole header is accepted, so the first event's tick delta
    // counts from startTick.
    if (header_.version >= 3 && !readHeaderTail()) return false;
    lastTick_ = header_.startTick;
    return true;
}

bool ReplayReader::readHeaderTail() {
    try {
        std::uint32_t seed = 0;
        // Four bytes, least significant first.
        for (int shift = 0; shift < 32; shift += 8) seed |= static_cast<std::uint32_t>(byte()) << shift;
        if (seed > platform::RandomSequence::kMaxSeed) throw GameError("a start seed wider than 31 bits");
        header_.startSeed = seed;
        // Each name here has a one-byte length, so it is at most 255 bytes even before its limit
        // is applied.
        printable(header_.programVersion, byte(), kMaxProgramVersion, "the program's version");
        printable(header_.platform, byte(), kMaxPlatform, "the platform's name");
        return true;
    } catch (const CutShortError&) {
        problem_ = "the file ends inside its header";
        finished_ = Status::CutShort;
    } catch (const GameError& e) {
        problem_ = std::string("damaged header: ") + e.what();
        finished_ = Status::Damaged;
    }
    return false;
}

// The length comes from the caller because the header gives it in one byte and a seed's ticket
// gives it as a varint. Only bytes 0x20 to 0x7E are accepted.
void ReplayReader::printable(std::string& out, std::uint64_t length, std::size_t limit, const char* what) {
    if (length > limit) throw GameError(std::string(what) + " of " + std::to_string(length) + " bytes");
    out.clear();
    for (std::uint64_t i = 0; i < length; ++i) {
        const std::uint8_t c = byte();
        if (c < 0x20 || c > 0x7E) throw GameError(std::string(what) + " with a byte that is no printable character");
        out.push_back(static_cast<char>(c));
    }
}

// Once finished_ leaves Event, every later call returns it without reading.
ReplayReader::Status ReplayReader::next(ReplayEvent& event) {
    if (finished_ != Status::Event) return finished_;
    // Kept so the problem can point at the event's first byte. If the stream ended before any byte
    // of this event, the file simply stopped between events and lacks only its closing mark.
    const std::uint64_t start = offset_;
    try {
        const Status status = readEvent(event);
        if (status == Status::Event) ++events_;
        return status;
    } catch (const CutShortError&) {
        finished_ = Status::CutShort;
        problem_ = start == offset_ ? "the recording stops after " + std::to_string(events_) +
                                          " events without its closing mark (the game was killed or the copy is partial)"
                                    : "the file ends inside an event at byte " + std::to_string(start);
    } catch (const GameError& e) {
        finished_ = Status::Damaged;
        problem_ = "damaged at byte " + std::to_string(start) + ": " + e.what();
    }
    return finished_;
}

ReplayReader::Status ReplayReader::readEvent(ReplayEvent& event) {
    const std::uint8_t code = byte();
    // Codes up to kIdleShortLast carry the tick delta in the code itself: code c advances the tick
    // by c without a varint. Codes at or below kIdle are idle steps.
    if (code <= kIdleShortLast || code == kIdle || code == kMessage || code == kMouseMove || code == kQuit) {
        event.kind = ReplayEvent::Kind::Step;
        LoopStep& step = event.step;
        // Cleared on each step so a reused event keeps no window, id or parameters from the last
        // one.
        step.message = platform::Message{};
        step.tick = code <= kIdleShortLast ? (lastTick_ += code) : tickStep();
        if (code <= kIdle) {
            step.kind = LoopStep::Kind::Idle;
        } else if (code == kQuit) {
            step.kind = LoopStep::Kind::Quit;
            const std::int64_t exitCode = signedVarint();
            if (exitCode < INT32_MIN || exitCode > INT32_MAX) throw GameError("an exit code out of range");
            step.message.id = platform::WM_QUIT;
            // Cast to int32 first so a negative exit code converts from its 32-bit signed value.
            step.message.wParam = static_cast<platform::WParam>(static_cast<std::int32_t>(exitCode));
        } else if (code == kMouseMove) {
            step.kind = LoopStep::Kind::Message;
            step.message.window = kRecordedWindow;
            step.message.id = platform::WM_MOUSEMOVE;
            point(step.message.lParam);
        } else {
            step.kind = LoopStep::Kind::Message;
            const std::uint64_t flags = varint();
            // kSent is valid only from version 2 on; any bit outside the known set is damage.
            const std::uint64_t known = kToWindow | kPointStep | (header_.version >= 2 ? kSent : 0);
            if ((flags & ~known) != 0) throw GameError("unknown message flags");
            if (flags & kSent) step.kind = LoopStep::Kind::Sent;
            const std::uint64_t id = varint();
            // WM_QUIT has its own code, kQuit, so it is refused as a plain message.
            if (id > UINT32_MAX || id == platform::WM_QUIT) throw GameError("a message id out of range");
            const std::uint64_t wParam = varint();
            if (wParam > UINTPTR_MAX) throw GameError("a message parameter out of range");
            // The recording holds no window handle, only whether the message went to the game's
            // window.
            step.message.window = (flags & kToWindow) ? kRecordedWindow : 0;
            step.message.id = static_cast<std::uint32_t>(id);
            step.message.wParam = static_cast<platform::WParam>(wParam);
            // With kPointStep, lParam is a point delta-coded against the same lastX_ and lastY_
            // that mouse moves use.
            if (flags & kPointStep) {
                point(step.message.lParam);
            } else {
                const std::int64_t lParam = signedVarint();
                if (lParam < INTPTR_MIN || lParam > INTPTR_MAX) throw GameError("a message parameter out of range");
                step.message.lParam = static_cast<platform::LParam>(lParam);
            }
        }
        return Status::Event;
    }
    // Codes introduced in version 2; a code not matched here falls through to the later switches.
    if (header_.version >= 2) {
        switch (code) {
            case kClientArea: {
                event.kind = ReplayEvent::Kind::ClientArea;
                platform::Rect& r = event.clientArea;
                for (std::int32_t* side : {&r.left, &r.top, &r.right, &r.bottom}) {
                    *side = signed32("a client area");
                    if (*side < INT16_MIN || *side > INT16_MAX) throw GameError("a client area off any screen");
                }
                return Status::Event;
            }
            case kCheckpoint: {
                event.kind = ReplayEvent::Kind::Checkpoint;
                Checkpoint& c = event.checkpoint;
                // Five signed fields, then four unsigned ones, in this fixed order.
                for (std::int32_t* v : {&c.state, &c.score, &c.secondsLeft, &c.shotsLeft, &c.scroll}) {
                    *v = signed32("a checkpoint");
                }
                for (std::uint32_t* v : {&c.figures, &c.popups, &c.effects, &c.table}) *v = unsigned32("a checkpoint");
                return Status::Event;
            }
            case kSummary: {
                event.kind = ReplayEvent::Kind::Summary;
                GameSummary& s = event.summary;
                const std::uint64_t rounds = varint();
                // The count is bounded before the loop, so a false count cannot make it push
                // rounds without end.
                if (rounds > kMaxRounds) throw GameError(std::to_string(rounds) + " rounds in a summary");
                s.rounds.clear();
                for (std::uint64_t i = 0; i < rounds; ++i) {
                    PlayedRound round;
                    round.score = signed32("a round's score");
                    text(round.name, kMaxName, "a name");
                    s.rounds.push_back(std::move(round));
                }
                // Frames keep the full 64-bit range; the game time must fit 32 bits.
                s.frames = varint();
                s.gameMilliseconds = unsigned32("the game time");
                return Status::Event;
            }
            default:
                break;
        }
    }
    if (header_.version >= 3) {
        switch (code) {
            case kSeed: {
                event.kind = ReplayEvent::Kind::Seed;
                const std::uint64_t seed = varint();
                if (seed > platform::RandomSequence::kMaxSeed) throw GameError("a seed wider than 31 bits");
                event.seed.seed = static_cast<std::uint32_t>(seed);
                // Unlike the header's names, a ticket's length is a varint.
                printable(event.seed.ticket, varint(), kMaxTicket, "a ticket");
                return Status::Event;
            }
            case kRoundEnd:
                event.kind = ReplayEvent::Kind::RoundEnd;
                event.roundEnd.score = signed32("a round's score");
                text(event.roundEnd.name, kMaxName, "a name");
                return Status::Event;
            case kRandom:
                // The replay draws them itself: a recording cannot choose them.
                throw GameError("a random draw in a version-3 recording");
            default:
                break;
        }
    }
    // Codes read in every version; kRandom reaches here only below version 3.
    switch (code) {
        case kRandom: {
            const std::int64_t value = signedVarint();
            if (value < INT32_MIN || value > INT32_MAX) throw GameError("a random number out of range");
            event.kind = ReplayEvent::Kind::Random;
            event.random = static_cast<std::int32_t>(value);
            return Status::Event;
        }
        case kStoreKey: {
            event.kind = ReplayEvent::Kind::Store;
            StoreRead& read = event.store;
            // One byte each, 0 or 1: kind 1 is CreateKey and 0 OpenKey; root 0 is Machine and 1
            // User.
            const std::uint8_t kind = byte();
            const std::uint8_t root = byte();
            if (kind > 1 || root > 1) throw GameError("an unknown store key");
            read.kind = kind == 1 ? StoreRead::Kind::CreateKey : StoreRead::Kind::OpenKey;
            read.root = root == 0 ? platform::StoreRoot::Machine : platform::StoreRoot::User;
            text(read.name, kMaxKeyPath, "a key path");
            const std::uint8_t found = byte();
            if (found > 1) throw GameError("an unknown store answer");
            read.found = found == 1;
            // A key answer carries no value, so bytes and size are emptied for a reused event.
            read.bytes.clear();
            read.size = 0;
            return Status::Event;
        }
        case kStoreValue: {
            event.kind = ReplayEvent::Kind::Store;
            StoreRead& read = event.store;
            read.kind = StoreRead::Kind::Value;
            text(read.name, kMaxValueName, "a value name");
            const std::uint8_t found = byte();
            if (found > 1) throw GameError("an unknown store answer");
            read.found = found == 1;
            const std::uint64_t type = varint();
            if (type > UINT32_MAX) throw GameError("an unknown value type");
            read.type = static_cast<platform::StoreValueType>(type);
            // Size is read even for a value that was not found, but only a found value is bounded
            // by kMaxValueBytes and followed by that many bytes.
            read.size = varint();
            read.bytes.clear();
            if (read.found) {
                if (read.size > kMaxValueBytes) {
                    throw GameError("a stored value of " + std::to_string(read.size) + " bytes");
                }
                for (std::uint64_t i = 0; i < read.size; ++i) read.bytes.push_back(byte());
            }
            return Status::Event;
        }
        case kEnd:
            // Whatever follows the closing mark was not written by the game.
            if (in_.peek() != std::char_traits<char>::eof()) throw GameError("bytes after the closing mark");
            finished_ = Status::End;
            return Status::End;
        // An unknown code, or one the file's version does not have.
        default:
            throw GameError("unknown event code " + std::to_string(code));
    }
}

}  // namespace replay
