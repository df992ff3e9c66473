#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/forwarding_message_queue.h"
#include "platform/sequence_random_source.h"
#include "replay/checkpoint.h"
#include "replay/procedure_gate.h"
#include "replay/held_clock.h"
#include "replay/replay_event.h"
#include "replay/replay_writer.h"

namespace replay {

// Stands between the game and its message queue while a round is recorded,
// and has the clock and random source the game is to use meanwhile.
// Every turn of the message loop is written down: the message it took, or
// that it found none (a frame). The clock is read once per turn and holds
// still until the next, so the game reads the same tick however often it
// asks, and a replay does not depend on how many reads a turn makes (a game
// without sound reads fewer). The game draws from a random sequence that
// starts at the header's seed; the draws are not written, since a replay
// makes the same ones, but a new seed is, at the start of the turn it came
// in. Every change of the client area the frame reads is written. Once the
// game is there to be probed, a checkpoint of its state goes in every second
// of game time, and each round's score and name once they are final.
class InputRecorder : public platform::ForwardingMessageQueue {
public:
    // clock: the real clock underneath, which the game's sleeps still go to.
    // gate: in front of the game's window procedure, where what the window
    // system sends while the loop polls is written down. startTick and
    // startSeed: the clock and the random sequence's seed at the start, as
    // the writer's header holds them.
    InputRecorder(platform::MessageQueue& inner, ReplayWriter& writer, platform::Clock& clock, ProcedureGate& gate,
                  std::uint32_t startTick, std::uint32_t startSeed);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool peekMessage() override;
    bool getMessage(platform::Message& message) override;
    void waitMessage() override;
    platform::Rect clientRect(platform::WindowHandle window) override;

    // The game's clock, held still for each turn, and its draws.
    platform::Clock& clock() { return heldClock_; }
    platform::RandomSource& random() { return sequence_; }

    void setProbe(GameProbe* probe) { probe_ = probe; }
    // Seeds the game's random sequence at the start of the next turn, and
    // writes it there with its ticket. The seed must fit in 31 bits.
    void reseed(const Reseed& reseed);
    // Writes the last checkpoint and the game's summary, before the closing mark.
    void finish();
    GameSummary summary() const;
    // How many rounds' ends have gone into the recording.
    std::size_t roundEndsWritten() const { return roundEndsWritten_; }

private:
    void writeRoundEnds();

    ReplayWriter& writer_;
    platform::Clock& clock_;
    ProcedureGate& gate_;
    platform::SequenceRandomSource sequence_;
    std::optional<Reseed> reseed_;
    std::size_t roundEndsWritten_ = 0;
    std::uint32_t tick_;
    HeldClock heldClock_{tick_, &clock_};
    // The turn's clock was read by a peek that found a message.
    bool peeked_ = false;
    std::uint32_t startTick_;
    std::uint32_t lastCheckpoint_;
    std::uint64_t frames_ = 0;
    GameProbe* probe_ = nullptr;
    bool haveArea_ = false;
    platform::Rect area_;
    // Inside the queue's own message functions, where it may call the
    // game's procedure directly.
    bool polling_ = false;
};

}  // namespace replay
