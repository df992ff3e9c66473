// The replay file: what the writer writes, the reader reads back exactly; and
// a file that is not a whole, matching recording is told apart and refused
// before anything is played.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/scripted_random.h"
#include "fakes/scripted_window_system.h"
#include "fakes/temporary_store.h"
#include "replay/replay_reader.h"
#include "replay/replay_session.h"
#include "replay/replay_writer.h"

using namespace platform;
using namespace replay;

namespace {

// ReplaySession::check below receives this same digest, so a file written with it counts as
// recorded with the same game data.
const Digest kDigest{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Every field is set to a boundary value, so a round trip shows that none is cut short.
ReplayHeader headerOf(std::uint16_t version) {
    ReplayHeader header;
    header.version = version;
    header.dataDigest = kDigest;
    // The start tick is 256 ticks before the wrap, so step ticks such as 0x00000120 lie past the
    // wrap and need the unsigned difference.
    header.startTick = 0xFFFFFF00u;  // the clock wraps during the recording
    // 0x7FFFFFFF is the widest start seed version 3 takes; DamagedVersion3FilesAreRefused shows
    // that 0x80000000 is refused.
    header.startSeed = 0x7FFFFFFFu;
    header.programVersion = "1.2.3-rc.1+x";
    header.platform = "linux";
    return header;
}

// Everything a writer wrote into memory, as a version-2 file unless another header is given.
// The file's bytes; with kept, the writer also keeps them in memory, and
// without a file (toFile false) only there.
std::string written(const std::vector<ReplayEvent>& events, bool closed = true,
                    const ReplayHeader& header = headerOf(2), std::string* kept = nullptr, bool toFile = true) {
    // A nameless temporary file takes the bytes so they can be read back once the writer is gone.
    // With toFile false the writer gets null and fills only its kept copy.
    std::FILE* memory = toFile ? std::tmpfile() : nullptr;
    {
        // The third argument asks the writer to also keep every byte in memory for copy().
        ReplayWriter writer(memory, header, kept != nullptr);
        for (const ReplayEvent& e : events) {
            // There is one test per kind, so each event reaches exactly one writer method.
            if (e.kind == ReplayEvent::Kind::Step) writer.step(e.step);
            if (e.kind == ReplayEvent::Kind::Random) writer.random(e.random);
            if (e.kind == ReplayEvent::Kind::Store) writer.store(e.store);
            if (e.kind == ReplayEvent::Kind::ClientArea) writer.clientArea(e.clientArea);
            if (e.kind == ReplayEvent::Kind::Checkpoint) writer.checkpoint(e.checkpoint);
            if (e.kind == ReplayEvent::Kind::Summary) writer.summary(e.summary);
            if (e.kind == ReplayEvent::Kind::Seed) writer.seed(e.seed);
            if (e.kind == ReplayEvent::Kind::RoundEnd) writer.roundEnd(e.roundEnd);
        }
        // When end() is skipped, the file stops after its last event without its closing mark,
        // like a file from a killed game.
        if (closed) writer.end();
        writer.flush();
        // The copy is taken after flush, while the writer still exists.
        if (kept != nullptr) *kept = writer.copy();
    }
    std::string bytes;
    // Without a file the result is empty, and the bytes exist only in kept.
    if (memory == nullptr) return bytes;
    // The writer left the position at the end, so the file is read from the start.
    std::rewind(memory);
    for (int c; (c = std::fgetc(memory)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(memory);
    return bytes;
}

// An Idle step ignores m; expectSame compares only its kind and tick.
ReplayEvent step(LoopStep::Kind kind, std::uint32_t tick, Message m = {}) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Step;
    e.step = LoopStep{kind, tick, m};
    return e;
}

ReplayEvent random(std::int32_t v) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Random;
    e.random = v;
    return e;
}

// The ticket is text that travels with the seed. DamagedVersion3FilesAreRefused shows the reader
// refuses one longer than kMaxTicket bytes or holding a byte that is no printable character.
ReplayEvent seed(std::uint32_t value, const std::string& ticket) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Seed;
    e.seed = Reseed{value, ticket};
    return e;
}

ReplayEvent roundEnd(std::int32_t score, const std::string& name) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::RoundEnd;
    e.roundEnd = PlayedRound{score, name};
    return e;
}

// The root is always Machine and the type always String, so the cases differ only in kind, name,
// found and bytes.
ReplayEvent store(StoreRead::Kind kind, const std::string& name, bool found, std::vector<std::uint8_t> bytes = {}) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Store;
    e.store.kind = kind;
    e.store.root = StoreRoot::Machine;
    e.store.name = name;
    e.store.found = found;
    e.store.type = StoreValueType::String;
    // A missing entry gets size 77 with no bytes; expectSame compares the bytes and never the
    // size.
    e.store.size = found ? bytes.size() : 77;
    e.store.bytes = std::move(bytes);
    return e;
}

ReplayEvent clientArea(Rect r) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::ClientArea;
    e.clientArea = r;
    return e;
}

ReplayEvent checkpoint(Checkpoint c) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Checkpoint;
    e.checkpoint = c;
    return e;
}

ReplayEvent summary(GameSummary s) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Summary;
    e.summary = std::move(s);
    return e;
}

// One of each: short and long clock steps (across the wrap), messages to the
// window and to nobody, points and plain parameters at their extremes, the
// quit, random draws, store answers, client areas, checkpoints and the summary.
std::vector<ReplayEvent> everyKind() {
    // The list holds 23 events. The cut-between-events case expects "stops after 23 events", and
    // everyKindOfVersion3 inserts at fixed positions, so adding or removing one here changes both.
    return {
        clientArea(Rect{0, 0, 640, 480}),
        clientArea(Rect{-32768, 0, 0, 32767}),
        checkpoint(Checkpoint{5, INT32_MIN, -1, 0, INT32_MAX, 0, 1, 0xFFFFFFFFu, 0x80000000u}),
        store(StoreRead::Kind::OpenKey, "Software\\Marrowdale\\Shooter", false),
        store(StoreRead::Kind::CreateKey, "Software\\Marrowdale\\Shooter", true),
        store(StoreRead::Kind::Value, "highscore", true, {'A', ',', ' ', '1', 0}),
        store(StoreRead::Kind::Value, "check", false),
        step(LoopStep::Kind::Idle, 0xFFFFFF10u),
        step(LoopStep::Kind::Idle, 0x00000120u),
        step(LoopStep::Kind::Message, 0x00000120u, Message{kRecordedWindow, WM_MOUSEMOVE, 0, pointParam(639, 479)}),
        step(LoopStep::Kind::Message, 0x00000121u, Message{kRecordedWindow, WM_LBUTTONDOWN, 1, pointParam(-32768, 32767)}),
        step(LoopStep::Kind::Message, 0x00000121u, Message{kRecordedWindow, WM_MOUSEMOVE, 0, pointParam(0, -1)}),
        step(LoopStep::Kind::Message, 0x00000200u, Message{kRecordedWindow, WM_CHAR, 0xE4, 0}),
        step(LoopStep::Kind::Sent, 0x00000200u, Message{kRecordedWindow, WM_ACTIVATE, activateParam(WA_INACTIVE, true), 0}),
        step(LoopStep::Kind::Sent, 0x00000200u, Message{kRecordedWindow, WM_MOUSEMOVE, 0, pointParam(5, 6)}),
        step(LoopStep::Kind::Message, 0x00000200u, Message{0, WM_CLOSE, ~WParam{0}, INTPTR_MIN}),
        step(LoopStep::Kind::Message, 0x00000200u, Message{kRecordedWindow, WM_SYSCOMMAND, SC_MAXIMIZE, 0x7FFFFFFFFFFFLL}),
        random(0),
        random(32767),
        random(INT32_MIN),
        step(LoopStep::Kind::Idle, 0x80000200u),
        step(LoopStep::Kind::Quit, 0x80000201u, Message{0, WM_QUIT, static_cast<WParam>(-3), 0}),
        summary(GameSummary{{{5000, "Robin"}, {-20, ""}}, 1ull << 40, 0xFFFFFFFFu}),
    };
}

// Only the fields each kind carries are compared. An Idle step stops after kind and tick, a
// store's root is compared except on Value reads, and its type only on Value reads.
void expectSame(const ReplayEvent& a, const ReplayEvent& b, std::size_t i) {
    // When the kinds differ, ASSERT returns from this helper only, and the caller's loop goes on
    // to the next index.
    ASSERT_EQ(a.kind, b.kind) << i;
    if (a.kind == ReplayEvent::Kind::Step) {
        EXPECT_EQ(a.step.kind, b.step.kind) << i;
        EXPECT_EQ(a.step.tick, b.step.tick) << i;
        if (a.step.kind == LoopStep::Kind::Idle) return;
        EXPECT_EQ(a.step.message.window, b.step.message.window) << i;
        EXPECT_EQ(a.step.message.id, b.step.message.id) << i;
        EXPECT_EQ(a.step.message.wParam, b.step.message.wParam) << i;
        EXPECT_EQ(a.step.message.lParam, b.step.message.lParam) << i;
    } else if (a.kind == ReplayEvent::Kind::Random) {
        EXPECT_EQ(a.random, b.random) << i;
    } else if (a.kind == ReplayEvent::Kind::ClientArea) {
        EXPECT_EQ(a.clientArea.left, b.clientArea.left) << i;
        EXPECT_EQ(a.clientArea.top, b.clientArea.top) << i;
        EXPECT_EQ(a.clientArea.right, b.clientArea.right) << i;
        EXPECT_EQ(a.clientArea.bottom, b.clientArea.bottom) << i;
    } else if (a.kind == ReplayEvent::Kind::Checkpoint) {
        EXPECT_TRUE(a.checkpoint == b.checkpoint) << i;
    } else if (a.kind == ReplayEvent::Kind::Summary) {
        EXPECT_TRUE(a.summary == b.summary) << i << ": " << summaryText(b.summary);
    } else if (a.kind == ReplayEvent::Kind::Seed) {
        EXPECT_EQ(a.seed.seed, b.seed.seed) << i;
        EXPECT_EQ(a.seed.ticket, b.seed.ticket) << i;
    } else if (a.kind == ReplayEvent::Kind::RoundEnd) {
        EXPECT_TRUE(a.roundEnd == b.roundEnd) << i << ": " << b.roundEnd.score << " " << b.roundEnd.name;
    } else {
        EXPECT_EQ(a.store.kind, b.store.kind) << i;
        if (a.store.kind != StoreRead::Kind::Value) {
            EXPECT_EQ(a.store.root, b.store.root) << i;
        }
        EXPECT_EQ(a.store.name, b.store.name) << i;
        EXPECT_EQ(a.store.found, b.store.found) << i;
        EXPECT_EQ(a.store.bytes, b.store.bytes) << i;
        if (a.store.kind == StoreRead::Kind::Value) {
            EXPECT_EQ(a.store.type, b.store.type) << i;
        }
    }
}

// Version 3 carries seeds and rounds' ends where version 2 carried draws.
std::vector<ReplayEvent> everyKindOfVersion3() {
    // Version 3 refuses random draws, so the three Random events are dropped first. This leaves 20
    // events, and the seeds and round ends are then inserted to make 24.
    std::vector<ReplayEvent> events;
    for (const ReplayEvent& e : everyKind()) {
        if (e.kind != ReplayEvent::Kind::Random) events.push_back(e);
    }
    // The smallest seed with an empty ticket goes at index 9, after the two Idle steps and before
    // the first mouse move.
    events.insert(events.begin() + 9, seed(0, ""));
    // After the first insert, index 12 falls between the button press and the second mouse move.
    // There the widest seed goes with the longest ticket.
    events.insert(events.begin() + 12, seed(0x7FFFFFFFu, std::string(kMaxTicket, '~')));
    // end() - 3 puts this round end before the last Idle step. The next insert, at end() - 2 of
    // the longer list, lands before the quit, so the summary stays last.
    events.insert(events.end() - 3, roundEnd(-20, ""));
    events.insert(events.end() - 2, roundEnd(INT32_MAX, std::string(kMaxName, 'n')));
    return events;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly) {
    for (const std::uint16_t version : {2, 3}) {
        const std::vector<ReplayEvent> events = version == 2 ? everyKind() : everyKindOfVersion3();
        std::istringstream in(written(events, true, headerOf(version)));
        ReplayReader reader(in);
        // readHeader must succeed before next() is called, and problem() says why it failed.
        ASSERT_TRUE(reader.readHeader()) << reader.problem();
        const ReplayHeader& header = reader.header();
        EXPECT_EQ(header.version, version);
        EXPECT_EQ(header.dataDigest, kDigest);
        EXPECT_EQ(header.startTick, 0xFFFFFF00u);
        // The start seed and the two texts are checked for version 3 only.
        if (version == 3) {
            EXPECT_EQ(header.startSeed, 0x7FFFFFFFu);
            EXPECT_EQ(header.programVersion, "1.2.3-rc.1+x");
            EXPECT_EQ(header.platform, "linux");
        }
        for (std::size_t i = 0; i < events.size(); ++i) {
            ReplayEvent e;
            // ASSERT ends the test at the first event that fails to read, since every later index
            // would be shifted.
            ASSERT_EQ(reader.next(e), ReplayReader::Status::Event) << version << ": " << i << ": " << reader.problem();
            expectSame(events[i], e, i);
        }
        ReplayEvent e;
        EXPECT_EQ(reader.next(e), ReplayReader::Status::End);
        EXPECT_EQ(reader.next(e), ReplayReader::Status::End) << "the end stays the end";
        // A clean end leaves no problem behind.
        EXPECT_EQ(reader.problem(), "");
    }
}

// A round sent to a board is sent from the copy, closed or not yet.
TEST(ReplayFile, TheKeptCopyHoldsWhatTheFileHolds) {
    // The kept copy must match the file whether or not end() wrote the closing mark.
    for (const bool closed : {true, false}) {
        std::string kept;
        const std::string file = written(everyKindOfVersion3(), closed, headerOf(3), &kept);
        // The file holds more than a bare header, so an empty copy could not pass the equality
        // below.
        EXPECT_GT(file.size(), kHeaderBytes);
        EXPECT_EQ(kept, file) << closed;
        std::string alone;
        // With no file the function returns an empty string. The copy must still equal the file
        // written above, byte for byte.
        EXPECT_EQ(written(everyKindOfVersion3(), closed, headerOf(3), &alone, false), "");
        EXPECT_EQ(alone, file) << closed << ": kept without a file";
    }
}

TEST(ReplayFile, AFrameAtSixtyFramesASecondTakesOneByte) {
    std::vector<ReplayEvent> frames;
    // i%3 adds 1, 2, 0, so the steps cycle through 17, 17 and 14 ticks, the first 17 after the
    // start tick. The tick wraps past zero at i = 16 (16*16+1 = 257).
    for (std::uint32_t i = 1; i <= 600; ++i) frames.push_back(step(LoopStep::Kind::Idle, 0xFFFFFF00u + i * 16 + i % 3));
    // That is one byte per short step, plus one for the closing mark that end() writes.
    EXPECT_EQ(written(frames).size(), kHeaderBytes + frames.size() + 1);
}

std::string bytes(std::initializer_list<std::uint8_t> list) { return std::string(list.begin(), list.end()); }

// A varint of the given value.
std::string varint(std::uint64_t v) {
    std::string s;
    // The char cast keeps the low eight bits of v | 0x80, which is the next seven bits plus the
    // continuation bit.
    for (; v >= 0x80; v >>= 7) s.push_back(static_cast<char>(v | 0x80));
    s.push_back(static_cast<char>(v));
    return s;
}

TEST(ReplayFile, DamagedForeignAndCutFilesAreToldApart) {
    // good is a version-2 file of everyKind, ended with its closing mark.
    const std::string good = written(everyKind());
    // head is the header alone, a file with no events and no closing mark. Several cases append
    // hand-made events to it.
    const std::string head = good.substr(0, kHeaderBytes);
    std::string otherVersion = good;
    // As the two expected messages show, the byte after the magic is the version. 4 is above the
    // highest version read, and 1 the lowest.
    otherVersion[sizeof kMagic] = 4;
    std::string versionOne = head;
    // versionOne is built from the header alone, so version-1 events can be appended to it.
    versionOne[sizeof kMagic] = 1;
    std::string otherData = good;
    // Flipping the byte two past the magic leaves the version readable. The case below expects
    // check to report other game data.
    otherData[sizeof kMagic + 2] ^= 0x55;
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;  // empty: playable
        std::string warning;  // empty: whole
    } cases[] = {
        {"whole", good, "", ""},
        {"empty", "", "not a recording of this game", ""},
        {"another file", "\x7f" "ELF and so on and on and on and on", "not a recording of this game", ""},
        {"cut in the magic", good.substr(0, 5), "not a recording of this game", ""},
        {"cut in the header", good.substr(0, 20), "ends inside its header", ""},
        {"another version", otherVersion, "format version 4; this game reads versions 1 to 3", ""},
        {"other game data", otherData, "recorded with other game data", ""},
        {"cut after the header", head, "", "stops after 0 events without its closing mark"},
        {"cut between events", good.substr(0, good.size() - 1), "", "stops after 23 events"},
        {"bytes after the closing mark", good + "x", "damaged at byte " + std::to_string(good.size() - 1) + ": bytes after the closing mark", ""},
        {"a version-1 file with a client area", versionOne + "\x88" + varint(0), "unknown event code 136", ""},
        {"a client area off screen", head + "\x88" + varint(0) + varint(0) + varint(70000) + varint(0),
         "a client area off any screen", ""},
        {"a checkpoint beyond 32 bits", head + "\x89" + varint(1ull << 33), "a checkpoint out of range", ""},
        {"a summary of a trillion rounds", head + "\x8a" + varint(1ull << 40) + "\x02", "1099511627776 rounds", ""},
        {"a name of a kilobyte", head + "\x8a" + varint(1) + varint(2) + varint(1024) + "abc", "a name of 1024 bytes", ""},
        {"cut inside an event", good.substr(0, kHeaderBytes + 3), "", "ends inside an event"},
        {"cut in a stored value", good.substr(0, good.find("A, 1") + 2), "", "ends inside an event"},
        {"unknown event", head + "\xff", "damaged at byte 30: unknown event code 255", ""},
        {"a key path of a terabyte", head + bytes({0x85, 0, 1}) + varint(1ull << 40) + "abc",
         "a key path of 1099511627776 bytes", ""},
        {"a value of an exabyte", head + "\x86" + varint(5) + "check\x01\x01" + varint(1ull << 60) + "xyz",
         "a stored value of 1152921504606846976 bytes", ""},
        {"a number of 70 bits", head + "\x80" + std::string(9, '\xff') + "\x7f", "a number longer than 64 bits", ""},
        {"a clock step of 2^32", head + "\x80" + varint(1ull << 32), "a clock step longer than the clock", ""},
        {"a point off screen", head + bytes({0x82, 0}) + varint(80000) + varint(0), "a point off any screen", ""},
        {"a random beyond 32 bits", head + "\x84" + varint(1ull << 33), "a random number out of range", ""},
        {"unknown message flags", head + bytes({0x81, 0, 9, 1, 0, 0}), "unknown message flags", ""},
        {"a version-1 file with a sent message", versionOne + bytes({0x81, 0, 5, 1, 0, 0}), "unknown message flags", ""},
        {"a message id beyond 32 bits", head + bytes({0x81, 0, 0}) + varint(1ull << 32) + bytes({0, 0}),
         "a message id out of range", ""},
        {"an unknown store root", head + bytes({0x85, 0, 5, 0, 0}), "an unknown store key", ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        std::string warning;
        // check reads the whole file against the digest. A refused file comes back as a problem
        // text; a cut one comes back playable, with a text in warning.
        const std::string problem = ReplaySession::check(in, kDigest, &warning);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            // Only part of the message must match, so each expected text above is an excerpt of
            // what check writes.
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
        if (c.warning.empty()) {
            EXPECT_EQ(warning, "") << c.name;
        } else {
            EXPECT_NE(warning.find(c.warning), std::string::npos) << c.name << ": " << warning;
        }
    }
}

TEST(ReplayFile, DamagedVersion3FilesAreRefused) {
    const std::string good = written(everyKindOfVersion3(), true, headerOf(3));
    // The header of version 3 without its texts, and a whole one with the texts empty.
    ReplayHeader plain = headerOf(3);
    // The texts are cleared so that the header written below ends in two empty texts.
    plain.programVersion.clear();
    plain.platform.clear();
    // No events and no end(), so head is exactly the version-3 header.
    const std::string head = written({}, false, plain);
    // fixed is the part before the start seed. The cases show that after it come the seed in four
    // little-endian bytes, then the program's version and the platform's name, each behind a
    // length byte.
    const std::string fixed = head.substr(0, kHeaderBytes);
    // The lowest byte comes first: 0x80000000 becomes 00 00 00 80.
    const auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // This version-2 header takes the seed and round-end codes, which that version must reject.
    std::string versionTwo = written({}, false, headerOf(2));
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;  // empty: playable
    } cases[] = {
        {"whole", good, ""},
        {"a start seed of 32 bits", fixed + le32(0x80000000u) + bytes({0, 0}), "damaged header: a start seed wider than 31 bits"},
        {"the widest start seed", fixed + le32(0x7FFFFFFFu) + bytes({0, 0}), ""},
        {"cut in the start seed", fixed + bytes({1, 0}), "the file ends inside its header"},
        {"cut in the program's version", fixed + le32(1) + bytes({5}) + "1.2", "the file ends inside its header"},
        {"a program's version of 33 bytes", fixed + le32(1) + bytes({33}) + std::string(33, '1') + bytes({0}),
         "damaged header: the program's version of 33 bytes"},
        {"a platform's name of 17 bytes", fixed + le32(1) + bytes({0, 17}) + std::string(17, 'x'),
         "damaged header: the platform's name of 17 bytes"},
        {"a platform's name with a line break", fixed + le32(1) + bytes({0, 3}) + "a\nb",
         "damaged header: the platform's name with a byte that is no printable character"},
        {"a seed of 32 bits", head + "\x8b" + varint(0x80000000u) + varint(0), "a seed wider than 31 bits"},
        {"a ticket of 65 bytes", head + "\x8b" + varint(1) + varint(65) + std::string(65, 't'), "a ticket of 65 bytes"},
        {"a ticket with a zero byte", head + "\x8b" + varint(1) + varint(2) + bytes({'t', 0}),
         "a ticket with a byte that is no printable character"},
        {"a round's end with a name of a kilobyte", head + "\x8c" + varint(2) + varint(1024) + "abc", "a name of 1024 bytes"},
        {"a round's score beyond 32 bits", head + "\x8c" + varint(1ull << 33) + varint(0), "a round's score out of range"},
        {"a random draw", head + "\x84" + varint(2), "a random draw in a version-3 recording"},
        {"a version-2 file with a seed", versionTwo + "\x8b" + varint(1) + varint(0), "unknown event code 139"},
        {"a version-2 file with a round's end", versionTwo + "\x8c" + varint(1) + varint(0), "unknown event code 140"},
    };
    for (const Case& c : cases) {
        // Playable cases other than good get the extra byte 0x87; good is left as written.
        std::istringstream in(c.bytes + (c.problem.empty() && c.bytes != good ? "\x87" : ""));
        // No warning is asked for here, so only refusals are compared.
        const std::string problem = ReplaySession::check(in, kDigest);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
}

// The session refuses what check refuses before the game's window opens,
// with the file's name and exit code 2.
TEST(ReplayFile, ARefusedFileEndsTheProgramWithTwo) {
    TemporaryStore folder;
    ManualClock clock;
    ScriptedRandom random;
    ScriptedWindowSystem windows;
    // The session is built before the file exists; nothing is read until begin() is called.
    ReplaySession session(windows, windows, folder.store, clock, random);
    const std::string path = folder.folder + "/damaged.rec";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file gets past the magic but ends inside its header, as the first case expects.
    std::fputs("SHOOTREC\x01", f);
    std::fclose(f);

    const auto request = [](const std::string& record, const std::string& replay, bool fast) {
        ReplayRequest r;
        r.recordPath = record;
        r.replayPath = replay;
        r.fast = fast;
        return r;
    };
    struct Case {
        ReplayRequest request;
        std::string message;
    } cases[] = {
        {request("", path, false), path + ": the file ends inside its header"},
        {request("", folder.folder + "/missing.rec", true), "cannot read the recording " + folder.folder + "/missing.rec"},
        {request(folder.folder + "/no/such/folder/x.rec", "", false), "cannot write the recording"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        // value_or(-1) makes an empty result, meaning a session that would go on, fail the
        // comparison with 2.
        EXPECT_EQ(session.begin(c.request, "/nowhere/shooter", err).value_or(-1), 2) << c.message;
        // The message, with the file's name where there is one, goes to the stream passed to
        // begin.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

}  // namespace
