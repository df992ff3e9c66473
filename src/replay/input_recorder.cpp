#include "replay/input_recorder.h"

#include <utility>

#include "platform/clock.h"
#include "platform/random.h"

namespace replay {

InputRecorder::InputRecorder(platform::WindowSystem& inner, ReplayWriter& writer, std::function<std::uint32_t()> clock,
                             std::function<std::int32_t()> draw, std::uint32_t startTick)
    : ForwardingWindowSystem(inner),
      writer_(writer),
      clock_(std::move(clock)),
      draw_(std::move(draw)),
      tick_(startTick),
      startTick_(startTick),
      lastCheckpoint_(startTick) {
    platform::setTickSource([this] { return tick_; });
    platform::setRandomSource([this] {
        const std::int32_t value = draw_();
        writer_.random(value);
        return value;
    });
}

InputRecorder::~InputRecorder() {
    platform::setTickSource({});
    platform::setRandomSource({});
}

bool InputRecorder::peekMessage() {
    tick_ = clock_();
    peeked_ = inner().peekMessage();
    if (!peeked_) {
        if (probe_ != nullptr) {
            probe_->observe();
            if (tick_ - lastCheckpoint_ >= kCheckpointInterval) {
                writer_.checkpoint(probe_->checkpoint());
                lastCheckpoint_ = tick_;
            }
        }
        writer_.step(LoopStep{LoopStep::Kind::Idle, tick_, {}});
        ++frames_;
    }
    return peeked_;
}

platform::Rect InputRecorder::clientRect(platform::WindowHandle window) {
    const platform::Rect area = inner().clientRect(window);
    if (!haveArea_ || area.left != area_.left || area.top != area_.top || area.right != area_.right ||
        area.bottom != area_.bottom) {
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

void InputRecorder::finish() {
    if (probe_ != nullptr) {
        probe_->observe();
        writer_.checkpoint(probe_->checkpoint());
    }
    writer_.summary(summary());
}

bool InputRecorder::getMessage(platform::Message& message) {
    const bool peeked = std::exchange(peeked_, false);
    const bool got = inner().getMessage(message);
    // Taken without a peek first, the turn starts when its message came.
    if (!peeked) tick_ = clock_();
    writer_.step(LoopStep{got ? LoopStep::Kind::Message : LoopStep::Kind::Quit, tick_, message});
    return got;
}

}  // namespace replay
