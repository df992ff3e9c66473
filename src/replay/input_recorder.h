#pragma once

#include <cstdint>
#include <functional>

#include "platform/forwarding_message_queue.h"
#include "replay/checkpoint.h"
#include "replay/replay_writer.h"

namespace replay {

// Stands between the game and its message queue while a round is recorded,
// and takes over the game's clock and random numbers for as long as it lives.
// Every turn of the message loop is written down: the message it took, or
// that it found none (a frame). The clock is read once per turn and holds
// still until the next, so the game reads the same tick however often it
// asks, and a replay does not depend on how many reads a turn makes (a game
// without sound reads fewer). Every random draw is written as it is made, and
// so is every change of the client area the frame reads. Once the game is
// there to be probed, a checkpoint of its state goes in every second of game
// time.
class InputRecorder : public platform::ForwardingMessageQueue {
public:
    // clock and draw: the real clock and random numbers underneath.
    // startTick: the clock at the start, as the writer's header holds it.
    InputRecorder(platform::MessageQueue& inner, ReplayWriter& writer, std::function<std::uint32_t()> clock,
                  std::function<std::int32_t()> draw, std::uint32_t startTick);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool peekMessage() override;
    bool getMessage(platform::Message& message) override;
    void waitMessage() override;
    platform::Rect clientRect(platform::WindowHandle window) override;

    void setProbe(GameProbe* probe) { probe_ = probe; }
    // Writes the last checkpoint and the game's summary, before the closing mark.
    void finish();
    GameSummary summary() const;

private:
    ReplayWriter& writer_;
    std::function<std::uint32_t()> clock_;
    std::function<std::int32_t()> draw_;
    std::uint32_t tick_;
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
