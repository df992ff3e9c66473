// Edits a fair recording the way a cheat would, with the game's own reader
// and writer, so that what comes out is a well-formed recording that only
// its replay can tell from the fair one:
//
//   recording_edit IN OUT WHAT
//
// WHAT is one of
//   click-moved   a shot taken before a checkpoint of the round moved behind it
//   click-added   one more shot, fired just before a checkpoint of the round
//   checkpoint    the score of the round's first checkpoint raised
//   round-end     the score at the round's end raised
//   none          nothing changed (the copy must equal the original)
// Each change is made where the next checkpoint or the round's end must
// show it. Prints what it changed; exits 1 when the recording has no place
// for it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "replay/replay_event.h"
#include "replay/replay_reader.h"
#include "replay/replay_writer.h"
#include "shell/game_state.h"

using replay::LoopStep;
using replay::ReplayEvent;

namespace {

constexpr std::int32_t kPlaying = static_cast<std::int32_t>(GameState::Playing);
constexpr std::int32_t kFullMagazine = 10;

struct Recording {
    replay::ReplayHeader header;
    std::vector<ReplayEvent> events;
};

std::optional<Recording> read(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    replay::ReplayReader reader(in);
    if (!in || !reader.readHeader()) {
        problem = in ? reader.problem() : "cannot open " + path;
        return std::nullopt;
    }
    Recording recording{reader.header(), {}};
    ReplayEvent event;
    for (;;) {
        const replay::ReplayReader::Status status = reader.next(event);
        if (status == replay::ReplayReader::Status::Event) {
            recording.events.push_back(event);
            continue;
        }
        if (status != replay::ReplayReader::Status::End) {
            problem = reader.problem().empty() ? "the recording is cut short" : reader.problem();
            return std::nullopt;
        }
        return recording;
    }
}

bool write(const std::string& path, const Recording& recording) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    replay::ReplayWriter writer(out, recording.header);
    for (const ReplayEvent& event : recording.events) {
        switch (event.kind) {
            case ReplayEvent::Kind::Step: writer.step(event.step); break;
            case ReplayEvent::Kind::Random: writer.random(event.random); break;
            case ReplayEvent::Kind::Store: writer.store(event.store); break;
            case ReplayEvent::Kind::ClientArea: writer.clientArea(event.clientArea); break;
            case ReplayEvent::Kind::Checkpoint: writer.checkpoint(event.checkpoint); break;
            case ReplayEvent::Kind::Summary: writer.summary(event.summary); break;
            case ReplayEvent::Kind::Seed: writer.seed(event.seed); break;
            case ReplayEvent::Kind::RoundEnd: writer.roundEnd(event.roundEnd); break;
            case ReplayEvent::Kind::End: break;
        }
    }
    writer.end();
    const bool good = writer.good();
    return std::fclose(out) == 0 && good;
}

bool isMessage(const ReplayEvent& event, std::uint32_t id) {
    return event.kind == ReplayEvent::Kind::Step && event.step.kind == LoopStep::Kind::Message &&
           event.step.message.id == id;
}

bool isIdle(const ReplayEvent& event) {
    return event.kind == ReplayEvent::Kind::Step && event.step.kind == LoopStep::Kind::Idle;
}

bool isPlayingCheckpoint(const ReplayEvent& event) {
    return event.kind == ReplayEvent::Kind::Checkpoint && event.checkpoint.state == kPlaying;
}

// The clock of the last turn before index.
std::uint32_t tickBefore(const Recording& recording, std::size_t index) {
    for (std::size_t i = index; i-- > 0;) {
        if (recording.events[i].kind == ReplayEvent::Kind::Step) return recording.events[i].step.tick;
    }
    return recording.header.startTick;
}

std::string seconds(std::uint32_t tick, const Recording& recording) {
    return replay::secondsText(tick - recording.header.startTick);
}

// A shot at the mouse's last place: the move there, the button down and up.
std::vector<ReplayEvent> shotAt(const Recording& recording, std::size_t index) {
    platform::LParam place = platform::pointParam(320, 240);
    for (std::size_t i = index; i-- > 0;) {
        if (isMessage(recording.events[i], platform::WM_MOUSEMOVE)) {
            place = recording.events[i].step.message.lParam;
            break;
        }
    }
    std::vector<ReplayEvent> shot;
    for (const std::uint32_t id : {platform::WM_MOUSEMOVE, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP}) {
        ReplayEvent event;
        event.kind = ReplayEvent::Kind::Step;
        event.step.kind = LoopStep::Kind::Message;
        event.step.message = platform::Message{replay::kRecordedWindow, id, 0, place};
        shot.push_back(event);
    }
    return shot;
}

// Inserts events at index, on the clock of the turn before them.
void insert(Recording& recording, std::size_t index, std::vector<ReplayEvent> events) {
    const std::uint32_t tick = tickBefore(recording, index);
    for (ReplayEvent& event : events) event.step.tick = tick;
    recording.events.insert(recording.events.begin() + static_cast<std::ptrdiff_t>(index), events.begin(),
                            events.end());
}

// A shot fired in the turns before a checkpoint that still saw shots left:
// the replay's checkpoint then counts one shot fewer.
std::optional<std::string> addClick(Recording& recording) {
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const ReplayEvent& event = recording.events[i];
        if (!isPlayingCheckpoint(event) || event.checkpoint.shotsLeft < 1) continue;
        const std::int32_t shotsLeft = event.checkpoint.shotsLeft;
        // Before the frame the checkpoint was taken at, so that frame sees the shot.
        std::size_t frame = i;
        while (frame > 0 && !isIdle(recording.events[frame])) --frame;
        if (frame == 0) continue;
        insert(recording, frame, shotAt(recording, frame));
        return "added a shot before the checkpoint at " + seconds(tickBefore(recording, frame), recording) +
               " (shots left " + std::to_string(shotsLeft) + ")";
    }
    return std::nullopt;
}

// The last shot before a checkpoint of the round, with no reload between
// them and shots still left there (so the shot fired), moved behind that
// checkpoint: the replay's checkpoint counts one shot more.
std::optional<std::string> moveClick(Recording& recording) {
    std::optional<std::size_t> lastShot;
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const ReplayEvent& event = recording.events[i];
        if (isMessage(event, platform::WM_RBUTTONDOWN)) lastShot.reset();
        if (isMessage(event, platform::WM_LBUTTONDOWN)) lastShot = i;
        if (event.kind != ReplayEvent::Kind::Checkpoint) continue;
        if (!lastShot || !isPlayingCheckpoint(event) || event.checkpoint.shotsLeft < 1 ||
            event.checkpoint.shotsLeft >= kFullMagazine) {
            lastShot.reset();
            continue;
        }
        // The shot is its mouse move, the button down and the button up.
        std::size_t first = *lastShot;
        if (first > 0 && isMessage(recording.events[first - 1], platform::WM_MOUSEMOVE)) --first;
        std::size_t last = *lastShot + 1;
        if (last < i && isMessage(recording.events[last], platform::WM_LBUTTONUP)) ++last;
        const std::uint32_t firedAt = recording.events[*lastShot].step.tick;
        std::vector<ReplayEvent> shot(recording.events.begin() + static_cast<std::ptrdiff_t>(first),
                                      recording.events.begin() + static_cast<std::ptrdiff_t>(last));
        // Behind the checkpoint: the shot leaves first, so the checkpoint is
        // the shot's length earlier.
        const std::size_t behind = i + 1 - shot.size();
        recording.events.erase(recording.events.begin() + static_cast<std::ptrdiff_t>(first),
                               recording.events.begin() + static_cast<std::ptrdiff_t>(last));
        insert(recording, behind, shot);
        return "moved the shot at " + seconds(firedAt, recording) + " behind the checkpoint at " +
               seconds(tickBefore(recording, behind), recording);
    }
    return std::nullopt;
}

std::optional<std::string> editCheckpoint(Recording& recording) {
    for (ReplayEvent& event : recording.events) {
        if (!isPlayingCheckpoint(event)) continue;
        event.checkpoint.score += 100;
        return "raised a checkpoint's score to " + std::to_string(event.checkpoint.score);
    }
    return std::nullopt;
}

std::optional<std::string> raiseRoundEnd(Recording& recording) {
    for (ReplayEvent& event : recording.events) {
        if (event.kind != ReplayEvent::Kind::RoundEnd) continue;
        event.roundEnd.score += 500;
        return "raised the round's end to " + std::to_string(event.roundEnd.score);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: recording_edit IN OUT click-moved|click-added|checkpoint|round-end|none\n";
        return 2;
    }
    const std::string what = argv[3];
    std::string problem;
    std::optional<Recording> recording = read(argv[1], problem);
    if (!recording) {
        std::cerr << "recording_edit: " << argv[1] << ": " << problem << "\n";
        return 1;
    }
    std::optional<std::string> done;
    if (what == "click-moved") {
        done = moveClick(*recording);
    } else if (what == "click-added") {
        done = addClick(*recording);
    } else if (what == "checkpoint") {
        done = editCheckpoint(*recording);
    } else if (what == "round-end") {
        done = raiseRoundEnd(*recording);
    } else if (what == "none") {
        done = "changed nothing";
    } else {
        std::cerr << "recording_edit: no such edit: " << what << "\n";
        return 2;
    }
    if (!done) {
        std::cerr << "recording_edit: " << argv[1] << " has no place for " << what << "\n";
        return 1;
    }
    if (!write(argv[2], *recording)) {
        std::cerr << "recording_edit: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "recording_edit: " << *done << "\n";
    return 0;
}
