/*
 * Implements the recording side: each queue call goes to the real queue with polling_ raised, then
 * a step is written, while the gate's hook writes what the window system sends to the game
 * meanwhile. tick_ is refreshed at a turn's first peek, or at a getMessage with no peek before it,
 * and the held clock reads it. Checkpoints and round ends are written only on idle peeks, before
 * the Idle step, the order in which the replayer takes them.
 */
#include "replay/input_recorder.h"

#include <utility>
#include <vector>

namespace replay {

InputRecorder::InputRecorder(platform::MessageQueue& inner, ReplayWriter& writer, platform::Clock& clock,
                             ProcedureGate& gate, std::uint32_t startTick, std::uint32_t startSeed)
    : ForwardingMessageQueue(inner),
      writer_(writer),
      clock_(clock),
      gate_(gate),
      sequence_(startSeed),
      tick_(startTick),
      startTick_(startTick),
      lastCheckpoint_(startTick) {
    // Only sends that arrive while the real queue is being polled are written; outside polling the
    // hook writes nothing.
    gate_.setHook([this](const platform::Message& m) -> std::optional<platform::MessageResult> {
        if (polling_ && isRecordableSent(m.id)) {
            platform::Message sent = m;
            // The real handle is replaced by a fixed mark; the replayer puts the game's own window
            // back in its place, and a windowless message keeps 0.
            sent.window = m.window != 0 ? kRecordedWindow : 0;
            writer_.step(LoopStep{LoopStep::Kind::Sent, tick_, sent});
        }
        // The hook only watches: it gives no answer of its own.
        return std::nullopt;
    });
}

// The hook captures this, so it must be cleared before the recorder is gone.
InputRecorder::~InputRecorder() { gate_.setHook({}); }

void InputRecorder::waitMessage() {
    polling_ = true;
    inner().waitMessage();
    polling_ = false;
}

bool InputRecorder::peekMessage() {
    tick_ = clock_.tickCount();
    // A pending seed is written and applied before the poll, so it lands at the start of the turn
    // ahead of anything the turn records, where the replayer applies it too.
    if (reseed_) {
        writer_.seed(*reseed_);
        sequence_.seed(reseed_->seed);
        reseed_.reset();
    }
    polling_ = true;
    peeked_ = inner().peekMessage();
    polling_ = false;
    if (!peeked_) {
        if (probe_ != nullptr) {
            probe_->observe();
            writeRoundEnds();
            // Unsigned subtraction keeps this right across a wrap of the tick count. With a
            // checkpoint at 5000, an idle turn at 5900 writes none and one at 6010 writes one and
            // moves the mark to 6010.
            if (tick_ - lastCheckpoint_ >= kCheckpointInterval) {
                writer_.checkpoint(probe_->checkpoint());
                lastCheckpoint_ = tick_;
            }
        }
        // The Idle step follows the checkpoint and round ends, since the replayer takes those
        // before the frame.
        writer_.step(LoopStep{LoopStep::Kind::Idle, tick_, {}});
        ++frames_;
    }
    return peeked_;
}

platform::Rect InputRecorder::clientRect(platform::WindowHandle window) {
    const platform::Rect area = inner().clientRect(window);
    // The first call always writes the area; later calls write only a changed one.
    if (!haveArea_ || area != area_) {
        writer_.clientArea(area);
        area_ = area;
        haveArea_ = true;
    }
    return area;
}

GameSummary InputRecorder::summary() const {
    GameSummary s;
    if (probe_ != nullptr) s.rounds = probe_->rounds();
    s.frames = frames_;
    s.gameMilliseconds = tick_ - startTick_;
    return s;
}

void InputRecorder::reseed(const Reseed& reseed) {
    reseed_ = reseed;
    // Masked so the seed written and the seed the sequence uses are the same value.
    reseed_->seed &= platform::RandomSequence::kMaxSeed;
}

void InputRecorder::writeRoundEnds() {
    const std::vector<PlayedRound>& rounds = probe_->rounds();
    // roundEndsWritten_ persists, so each round's end is written once, and only rounds that are
    // both finished and present in rounds().
    for (; roundEndsWritten_ < probe_->finishedRounds() && roundEndsWritten_ < rounds.size(); ++roundEndsWritten_) {
        writer_.roundEnd(rounds[roundEndsWritten_]);
    }
}

void InputRecorder::finish() {
    if (probe_ != nullptr) {
        probe_->observe();
        writeRoundEnds();
        // The final checkpoint is written whatever time has passed since the last one.
        writer_.checkpoint(probe_->checkpoint());
    }
    writer_.summary(summary());
}

bool InputRecorder::getMessage(platform::Message& message) {
    // Clears the flag, so the next getMessage without a peek before it reads the clock again.
    const bool peeked = std::exchange(peeked_, false);
    polling_ = true;
    const bool got = inner().getMessage(message);
    polling_ = false;
    // Taken without a peek first, the turn starts when its message came.
    if (!peeked) tick_ = clock_.tickCount();
    // A false result is the quit, written as a Quit step with the message, whose wParam the
    // replayer takes as the exit code.
    writer_.step(LoopStep{got ? LoopStep::Kind::Message : LoopStep::Kind::Quit, tick_, message});
    return got;
}

}  // namespace replay
