/*
 * Plays a recording back in place of the game's message queue: each call the game makes is
 * answered from the next event of the ReplayReader, held in pending_ by fetch until some call
 * consumes it. peekMessage walks past checkpoints, round ends, seeds and messages sent during
 * polling, then reports the recorded turn: an idle turn returns false as a frame, while a message
 * or quit turn stays pending for getMessage. draw and takeStore answer from the recording too, and
 * a call that meets an event of another kind sets OutOfStep with a description. Between turns the
 * real queue is drained by watchViewer so the viewer can stop the replay, and paceTo sleeps to
 * keep recorded time. Calls check stopping() first and do no more once it holds.
 */
#include "replay/input_replayer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>


namespace replay {
namespace {

// Names the event found where the game asked for another, for the problem text; End leaves the
// switch, so it too has a name.
const char* eventName(const ReplayEvent& event) {
    switch (event.kind) {
        case ReplayEvent::Kind::Step: return "a turn of the message loop";
        case ReplayEvent::Kind::Random: return "a random number";
        case ReplayEvent::Kind::Store: return "a store answer";
        case ReplayEvent::Kind::ClientArea: return "the client area";
        case ReplayEvent::Kind::Checkpoint: return "a checkpoint";
        case ReplayEvent::Kind::Summary: return "the summary";
        case ReplayEvent::Kind::Seed: return "a new seed";
        case ReplayEvent::Kind::RoundEnd: return "a round's end";
        case ReplayEvent::Kind::End: break;
    }
    return "the end";
}

// 300 "Robin", or 300 when no name was entered.
std::string roundText(const PlayedRound& round) {
    std::string text = std::to_string(round.score);
    if (!round.name.empty()) text += " \"" + round.name + "\"";
    return text;
}

bool isViewerClose(const platform::Message& m) {
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system itself, so they are
    // masked off before comparing with SC_CLOSE.
    return m.id == platform::WM_CLOSE || (m.id == platform::WM_SYSCOMMAND && (m.wParam & 0xFFF0) == platform::SC_CLOSE);
}

}  // namespace

InputReplayer::InputReplayer(platform::MessageQueue& inner, platform::WindowControl& windows, ProcedureGate& gate,
                             ReplayReader& reader, Pace pace)
    : ForwardingMessageQueue(inner),
      windows_(windows),
      gate_(gate),
      reader_(reader),
      pace_(std::move(pace)),
      sequence_(reader.header().startSeed),
      tick_(reader.header().startTick) {
    gate_.setHook([this](const platform::Message& m) -> std::optional<platform::MessageResult> {
        // Outside watchViewer the hook does nothing, and recorded messages reach the game. Inside,
        // any message sent to the window gets default handling instead of the game's procedure.
        if (!viewerPolling_) return std::nullopt;
        // The viewer's close (the close box, Alt+F4, the close command) stops
        // the replay: it neither reaches the game nor destroys its window.
        if (isViewerClose(m)) {
            outcome_ = Outcome::StoppedByViewer;
            // Answered here with 0, so neither the game nor the default handling sees it.
            return platform::MessageResult{0};
        }
        return this->inner().defWindowProc(m.window, m.id, m.wParam, m.lParam);
    });
}

InputReplayer::~InputReplayer() { gate_.setHook({}); }

bool InputReplayer::fetch() {
    // One event of lookahead: repeated calls return true for the same pending event until a caller
    // resets it.
    if (pending_) return true;
    ReplayEvent event;
    switch (reader_.next(event)) {
        case ReplayReader::Status::Event:
            pending_ = std::move(event);
            return true;
        // All three statuses return false; CutShort and Damaged keep the reader's own account of
        // the problem.
        case ReplayReader::Status::End:
            outcome_ = Outcome::Finished;
            break;
        case ReplayReader::Status::CutShort:
            outcome_ = Outcome::CutShort;
            problem_ = reader_.problem();
            break;
        case ReplayReader::Status::Damaged:
            outcome_ = Outcome::Damaged;
            problem_ = reader_.problem();
            break;
    }
    return false;
}

void InputReplayer::outOfStep(const char* wanted) {
    outcome_ = Outcome::OutOfStep;
    // For example "the game asked for a random number where the recording holds a checkpoint
    // (event 120): ...", with the reader's event count.
    problem_ = std::string("the game asked for ") + wanted + " where the recording holds " + eventName(*pending_) +
               " (event " + std::to_string(reader_.events()) +
               "): it was recorded by a build of the game that plays differently";
}

void InputReplayer::watchViewer() {
    // Whatever the default handling of the viewer's messages sends to the
    // window (a close, a maximise, a size) goes through the gate too, so the
    // gate stays shut until the queue is empty.
    viewerPolling_ = true;
    while (!stopping() && inner().peekMessage()) {
        platform::Message m;
        // A false getMessage (the real quit), a close or Escape stops the replay; the loop then
        // ends through stopping().
        if (!inner().getMessage(m) || isViewerClose(m) ||
            (m.id == platform::WM_KEYDOWN && m.wParam == platform::VK_ESCAPE)) {
            outcome_ = Outcome::StoppedByViewer;
        } else if (m.window != 0) {
            // The game never sees the viewer's messages, but the window still
            // gets its default handling: a window system that repeats a
            // message until it is handled (a paint) would otherwise keep the
            // queue full for ever.
            inner().defWindowProc(m.window, m.id, m.wParam, m.lParam);
        }
    }
    viewerPolling_ = false;
}

void InputReplayer::paceTo(std::uint32_t tick) {
    // Fast mode, or no clock to pace by, plays as quickly as the game asks.
    if (pace_.fast || pace_.clock == nullptr) return;
    // The first paced tick is tied to the real time it is reached; after that a tick is due that
    // much later. With the first tick 5000 at real time 200000, tick 5350 is due at 200350.
    if (!paceStarted_) {
        paceStarted_ = true;
        realStart_ = pace_.clock->tickCount();
        tickStart_ = tick;
    }
    const std::uint32_t due = realStart_ + (tick - tickStart_);
    for (;;) {
        // Read as signed, so a due time already past counts as not ahead even where the tick count
        // wraps between the two.
        const auto ahead = static_cast<std::int32_t>(due - pace_.clock->tickCount());
        if (ahead <= 0) return;
        // In short naps, so that Escape is seen during a long recorded pause.
        pace_.clock->sleep(static_cast<std::uint32_t>(std::min(ahead, 10)));
        watchViewer();
        if (stopping()) return;
    }
}

platform::RandomSource& InputReplayer::random() {
    // Older recordings carry their draws; from version 3 on the replay makes them.
    if (drawsItself()) return sequence_;
    return recordedDraws_;
}

// 0 until the game has a probe and a window.
platform::WindowHandle InputReplayer::gameWindow() const { return probe_ != nullptr ? probe_->window() : 0; }

// The game's posts and its quit are not delivered: every message its loop takes, posted ones among
// them, comes from the recording.
void InputReplayer::postMessage(platform::WindowHandle, std::uint32_t, platform::WParam, platform::LParam) {}
void InputReplayer::postQuitMessage(std::int32_t) {}

void InputReplayer::compare(const Checkpoint& recorded) {
    // Without a probe, checkpoints are consumed unchecked.
    if (probe_ == nullptr) return;
    const std::string difference = checkpointDifference(probe_->checkpoint(), recorded);
    if (difference.empty()) {
        ++checkpointsMatched_;
        return;
    }
    outcome_ = Outcome::OutOfStep;
    // For example "out of step at 12.0 s: score 300, recorded 250", with the time counted from the
    // header's start tick.
    problem_ = "out of step at " + secondsText(tick_ - reader_.header().startTick) + ": " + difference;
}

void InputReplayer::compareRoundEnd(const PlayedRound& recorded) {
    if (probe_ == nullptr) return;
    // The recorder wrote it after looking at the game in this turn.
    probe_->observe();
    const std::vector<PlayedRound>& rounds = probe_->rounds();
    // n is how many recorded round ends have matched, so the recorded one is compared with the
    // replay's round n + 1, which must have finished and have the same score and name.
    const std::size_t n = roundEndsMatched_;
    const std::string where = "out of step at " + secondsText(tick_ - reader_.header().startTick) + ": round " +
                              std::to_string(n + 1);
    if (n >= probe_->finishedRounds() || n >= rounds.size()) {
        outcome_ = Outcome::OutOfStep;
        problem_ = where + " has not ended, recorded " + roundText(recorded);
    } else if (!(rounds[n] == recorded)) {
        outcome_ = Outcome::OutOfStep;
        problem_ = where + " ended with " + roundText(rounds[n]) + ", recorded " + roundText(recorded);
    } else {
        ++roundEndsMatched_;
    }
}

void InputReplayer::checkNoOtherRoundEnded() {
    // A finished round beyond those matched, with no recorded round end taken for it, is one the
    // replay ended and the recording did not.
    if (probe_ == nullptr || !drawsItself() || stopping() || probe_->finishedRounds() <= roundEndsMatched_) return;
    outcome_ = Outcome::OutOfStep;
    problem_ = "out of step at " + secondsText(tick_ - reader_.header().startTick) + ": round " +
               std::to_string(roundEndsMatched_ + 1) + " ended with " +
               roundText(probe_->rounds()[roundEndsMatched_]) + " where the recording ends none";
}

bool InputReplayer::takeCheckpoints() {
    // Takes the run of checkpoints and round ends that comes next and leaves the first other event
    // pending. Returns false if a comparison or the reader stopped the replay.
    while (!stopping() && fetch() &&
           (pending_->kind == ReplayEvent::Kind::Checkpoint || pending_->kind == ReplayEvent::Kind::RoundEnd)) {
        const ReplayEvent event = std::move(*pending_);
        pending_.reset();
        if (event.kind == ReplayEvent::Kind::Checkpoint) {
            compare(event.checkpoint);
        } else {
            compareRoundEnd(event.roundEnd);
        }
    }
    return !stopping();
}

bool InputReplayer::peekMessage() {
    // The viewer's input is handled first, before the turn.
    watchViewer();
    for (;;) {
        // True when stopping or out of events sends the game's loop on to getMessage, which then
        // ends the replay.
        if (stopping() || !fetch()) return true;
        // Taken where the recorded loop found no message, before its frame.
        if (pending_->kind == ReplayEvent::Kind::Checkpoint || pending_->kind == ReplayEvent::Kind::RoundEnd) {
            if (!takeCheckpoints()) return true;
            continue;
        }
        // A seed that came in at the start of this turn.
        if (pending_->kind == ReplayEvent::Kind::Seed) {
            sequence_.seed(pending_->seed.seed);
            pending_.reset();
            continue;
        }
        // Any event but a Sent step ends the walk.
        if (pending_->kind != ReplayEvent::Kind::Step || pending_->step.kind != LoopStep::Kind::Sent) break;
        // Sent to the procedure while the recorded loop polled: the game gets it here, as it did then.
        platform::Message sent = pending_->step.message;
        tick_ = pending_->step.tick;
        pending_.reset();
        // The recorded window mark becomes the game's real window.
        if (sent.window != 0) sent.window = gameWindow();
        // Delivered to the game's procedure through the gate, with tick_ already at its recorded
        // time.
        gate_.toGame(sent);
    }
    // Anything left but a step, such as a random draw or a store answer, means the game asked for
    // a turn the recording does not have here.
    if (pending_->kind != ReplayEvent::Kind::Step) {
        outOfStep("a turn of the message loop");
        return true;
    }
    tick_ = pending_->step.tick;
    // The turn waits until its recorded time is due in real time.
    paceTo(tick_);
    if (stopping()) return true;
    // A Message or Quit step stays pending, and true tells the loop a message waits.
    if (pending_->step.kind != LoopStep::Kind::Idle) return true;
    // An idle turn counts a frame and checks round ends as the recorder did, and returns false
    // unless that check stopped the replay.
    pending_.reset();
    ++frames_;
    if (probe_ != nullptr) probe_->observe();
    checkNoOtherRoundEnded();
    return stopping();
}

platform::Rect InputReplayer::clientRect(platform::WindowHandle window) {
    // The real window is still asked: it is the one the pictures go to.
    const platform::Rect real = inner().clientRect(window);
    if (!checks()) return real;
    // Only a ClientArea event next is taken. Until one has been, the real area is returned; after
    // that the last recorded area holds.
    if (!stopping() && fetch() && pending_->kind == ReplayEvent::Kind::ClientArea) {
        area_ = pending_->clientArea;
        haveArea_ = true;
        pending_.reset();
    }
    return haveArea_ ? area_ : real;
}

GameSummary InputReplayer::summary() const {
    GameSummary s;
    if (probe_ != nullptr) s.rounds = probe_->rounds();
    s.frames = frames_;
    s.gameMilliseconds = tick_ - reader_.header().startTick;
    return s;
}

void InputReplayer::finish() {
    // Runs only after the recording ended in the Finished outcome, from its end or a Quit step;
    // the outcome is set back to Playing so the trailing events can still be checked.
    if (outcome_ != Outcome::Finished || !checks()) return;
    outcome_ = Outcome::Playing;
    if (probe_ != nullptr) probe_->observe();
    if (!takeCheckpoints()) return;
    checkNoOtherRoundEnded();
    if (stopping()) return;
    // A missing summary is accepted; a present one must equal the replay's, when there is a probe.
    if (fetch() && pending_->kind == ReplayEvent::Kind::Summary) {
        recordedSummary_ = pending_->summary;
        pending_.reset();
        const GameSummary replayed = summary();
        if (probe_ != nullptr && replayed != *recordedSummary_) {
            outcome_ = Outcome::OutOfStep;
            problem_ = "out of step at the end: replayed " + summaryText(replayed) + ", recorded " +
                       summaryText(*recordedSummary_);
            return;
        }
    }
    if (stopping()) return;
    // Anything between here and the end mark is out of step; at the end mark fetch sets Finished
    // again, the outcome of a clean finish.
    if (fetch()) {
        outOfStep("the end");
        return;
    }
}

bool InputReplayer::getMessage(platform::Message& message) {
    while (!stopping()) {
        // Only a pending Message or Quit step is delivered; otherwise peekMessage advances, so the
        // recorded idle turns ahead pass inside this loop while the game waits here.
        if (pending_ && pending_->kind == ReplayEvent::Kind::Step &&
            (pending_->step.kind == LoopStep::Kind::Message || pending_->step.kind == LoopStep::Kind::Quit)) {
            const LoopStep step = pending_->step;
            pending_.reset();
            if (step.kind == LoopStep::Kind::Quit) {
                outcome_ = Outcome::Finished;
                // The exit code travels in the quit message's wParam, as with WM_QUIT on Win32.
                exitCode_ = static_cast<std::int32_t>(step.message.wParam);
                message = step.message;
                return false;
            }
            message = step.message;
            // Windowless messages stay windowless; others go to the game's real window.
            if (message.window != 0) message.window = gameWindow();
            return true;
        }
        peekMessage();
    }
    return endOfReplay(message);
}

bool InputReplayer::endOfReplay(platform::Message& message) {
    // The game ends the way a closed window ends it; the recorded end may have
    // closed the window already.
    const platform::WindowHandle window = gameWindow();
    // closed_ makes the destroy happen at most once, however often the end is reached.
    if (window != 0 && !std::exchange(closed_, true)) windows_.destroyWindow(window);
    // A quit message with no window and no parameters, returned with false as a real quit would
    // be.
    message = platform::Message{0, platform::WM_QUIT, 0, 0};
    return false;
}

// Never blocks on the real queue: the recording sets the pace, and this only handles the viewer's
// input.
void InputReplayer::waitMessage() { watchViewer(); }

std::int32_t InputReplayer::draw() {
    // 0 once the replay is stopping or the recording is over.
    if (stopping() || !fetch()) return 0;
    if (pending_->kind != ReplayEvent::Kind::Random) {
        outOfStep("a random number");
        return 0;
    }
    const std::int32_t value = pending_->random;
    pending_.reset();
    return value;
}

std::optional<StoreRead> InputReplayer::takeStore(StoreRead::Kind kind, platform::StoreRoot root,
                                                  const std::string& name) {
    if (stopping() || !fetch()) return std::nullopt;
    const StoreRead* read = pending_->kind == ReplayEvent::Kind::Store ? &pending_->store : nullptr;
    // The recorded read must have the same kind and name, and for reads other than a value the
    // same root as well.
    if (read == nullptr || read->kind != kind || read->name != name ||
        (kind != StoreRead::Kind::Value && read->root != root)) {
        outOfStep(kind == StoreRead::Kind::Value ? "a stored value" : "a store key");
        return std::nullopt;
    }
    StoreRead answer = std::move(pending_->store);
    pending_.reset();
    return answer;
}

}  // namespace replay
