#include "replay/input_recorder.h"

#include <utility>

#include "platform/clock.h"
#include "platform/random.h"

namespace replay {

InputRecorder::InputRecorder(platform::WindowSystem& inner, ReplayWriter& writer, std::function<std::uint32_t()> clock,
                             std::function<std::int32_t()> draw, std::uint32_t startTick)
    : ForwardingWindowSystem(inner), writer_(writer), clock_(std::move(clock)), draw_(std::move(draw)), tick_(startTick) {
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
    if (!peeked_) writer_.step(LoopStep{LoopStep::Kind::Idle, tick_, {}});
    return peeked_;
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
