/*
 * Encodes a replay as bytes gathered in pending_ and written out by flush: the constructor writes
 * the header at once, and step encodes each loop step with the tick and pointer position stored as
 * differences from the previous step. The other public methods each add one tagged record. Only
 * the constructor, idle and quit steps, and end call flush, so messages and records wait in
 * pending_ until the next frame. Numbers go out through putVarint, signed ones through zigzag
 * first, and with keep every flushed byte is also appended to copy_.
 */
#include "replay/replay_writer.h"

#include "replay/replay_codes.h"

namespace replay {

using namespace codes;

ReplayWriter::ReplayWriter(std::FILE* out, const ReplayHeader& header, bool keep)
    : out_(out), lastTick_(header.startTick), keep_(keep) {
    pending_.append(kMagic, sizeof kMagic);
    put(static_cast<std::uint8_t>(header.version & 0xFF));
    put(static_cast<std::uint8_t>(header.version >> 8));
    for (const std::uint8_t b : header.dataDigest) put(b);
    for (int shift = 0; shift < 32; shift += 8) put(static_cast<std::uint8_t>(header.startTick >> shift));
    if (header.version >= 3) {
        for (int shift = 0; shift < 32; shift += 8) put(static_cast<std::uint8_t>(header.startSeed >> shift));
        putShortText(header.programVersion.substr(0, kMaxProgramVersion));
        putShortText(header.platform.substr(0, kMaxPlatform));
    }
    flush();
}

void ReplayWriter::putShortText(const std::string& text) {
    // The length goes out as a single byte, so every caller cuts the text to its limit first.
    put(static_cast<std::uint8_t>(text.size()));
    pending_ += text;
}

void ReplayWriter::putVarint(std::uint64_t value) {
    // The low seven bits go first, and the top bit marks that more follow: 300 becomes 0xAC and
    // then 0x02.
    while (value >= 0x80) {
        put(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    put(static_cast<std::uint8_t>(value));
}

void ReplayWriter::putSigned(std::int64_t value) { putVarint(zigzag(value)); }

void ReplayWriter::putText(const std::string& text) {
    putVarint(text.size());
    pending_ += text;
}

void ReplayWriter::step(const LoopStep& step) {
    // The subtraction is unsigned, so a tick counter that wraps between steps still gives the
    // right difference.
    const std::uint32_t delta = step.tick - lastTick_;
    lastTick_ = step.tick;
    const platform::Message& m = step.message;
    switch (step.kind) {
        case LoopStep::Kind::Idle:
            // A small idle gap takes one byte holding the delta itself; a larger gap takes the
            // kIdle code and a varint.
            if (delta <= kIdleShortLast) {
                put(static_cast<std::uint8_t>(delta));
            } else {
                put(kIdle);
                putVarint(delta);
            }
            // A frame: what was played so far goes to the file.
            flush();
            return;
        case LoopStep::Kind::Quit:
            put(kQuit);
            putVarint(delta);
            putSigned(static_cast<std::int32_t>(m.wParam));
            flush();
            return;
        case LoopStep::Kind::Message:
        case LoopStep::Kind::Sent:
            break;
    }
    const bool sent = step.kind == LoopStep::Kind::Sent;
    const bool point = isPoint(m.lParam);
    const std::int32_t x = platform::pointX(m.lParam);
    const std::int32_t y = platform::pointY(m.lParam);
    // A plain move over a window, with nothing in wParam, holding a point and not sent, needs only
    // its code and delta; anything else carries flags, id and wParam.
    if (m.id == platform::WM_MOUSEMOVE && m.window != 0 && m.wParam == 0 && point && !sent) {
        put(kMouseMove);
        putVarint(delta);
    } else {
        put(kMessage);
        putVarint(delta);
        putVarint((m.window != 0 ? kToWindow : 0) | (point ? kPointStep : 0) | (sent ? kSent : 0));
        putVarint(m.id);
        putVarint(m.wParam);
        // A message without a point writes lParam whole and leaves lastX_ and lastY_ untouched.
        if (!point) {
            putSigned(m.lParam);
            return;
        }
    }
    // Moving from (100, 50) to (103, 48) writes +3 and -2.
    putSigned(x - lastX_);
    putSigned(y - lastY_);
    lastX_ = x;
    lastY_ = y;
}

void ReplayWriter::random(std::int32_t value) {
    put(kRandom);
    putSigned(value);
}

void ReplayWriter::seed(const Reseed& reseed) {
    put(kSeed);
    putVarint(reseed.seed);
    putText(reseed.ticket.substr(0, kMaxTicket));
}

void ReplayWriter::roundEnd(const PlayedRound& round) {
    put(kRoundEnd);
    putSigned(round.score);
    putText(round.name.substr(0, kMaxName));
}

void ReplayWriter::store(const StoreRead& read) {
    if (read.kind == StoreRead::Kind::Value) {
        put(kStoreValue);
        putText(read.name.substr(0, kMaxValueName));
        put(read.found ? 1 : 0);
        putVarint(static_cast<std::uint32_t>(read.type));
        // A value that was read is as long as its bytes.
        putVarint(read.found ? read.bytes.size() : read.size);
        // No bytes follow a value that was not found; the length written above is then the size
        // the read reported.
        if (read.found) pending_.append(read.bytes.begin(), read.bytes.end());
        return;
    }
    put(kStoreKey);
    put(read.kind == StoreRead::Kind::CreateKey ? 1 : 0);
    put(read.root == platform::StoreRoot::Machine ? 0 : 1);
    putText(read.name.substr(0, kMaxKeyPath));
    put(read.found ? 1 : 0);
}

void ReplayWriter::clientArea(const platform::Rect& area) {
    put(kClientArea);
    putSigned(area.left);
    putSigned(area.top);
    putSigned(area.right);
    putSigned(area.bottom);
}

void ReplayWriter::checkpoint(const Checkpoint& c) {
    put(kCheckpoint);
    for (const std::int32_t v : {c.state, c.score, c.secondsLeft, c.shotsLeft, c.scroll}) putSigned(v);
    for (const std::uint32_t v : {c.figures, c.popups, c.effects, c.table}) putVarint(v);
}

void ReplayWriter::summary(const GameSummary& s) {
    put(kSummary);
    putVarint(s.rounds.size());
    for (const PlayedRound& round : s.rounds) {
        putSigned(round.score);
        putText(round.name.substr(0, kMaxName));
    }
    putVarint(s.frames);
    putVarint(s.gameMilliseconds);
}

void ReplayWriter::end() {
    put(kEnd);
    flush();
}

void ReplayWriter::flush() {
    // The copy stays whole even once the file has failed.
    if (keep_) copy_ += pending_;
    // With no file, an empty buffer or a file that has already failed, the bytes are dropped here,
    // and only copy_ keeps them.
    if (pending_.empty() || !good_ || out_ == nullptr) {
        pending_.clear();
        return;
    }
    // A short write or a failed fflush turns good_ false, and every later flush then writes
    // nothing to the file.
    good_ = std::fwrite(pending_.data(), 1, pending_.size(), out_) == pending_.size() && std::fflush(out_) == 0;
    pending_.clear();
}

}  // namespace replay
