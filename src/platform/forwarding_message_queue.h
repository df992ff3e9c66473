#pragma once

#include <cstdint>

#include "platform/message_queue.h"

namespace platform {

// A message queue that hands every call to another one. The game is wired to
// one of these, so that something can be put between the game and the real
// queue after the game exists (the input recorder and replayer), and it is
// the base of such go-betweens: they override only what they change.
class ForwardingMessageQueue : public MessageQueue {
public:
    explicit ForwardingMessageQueue(MessageQueue& inner) : inner_(&inner) {}

    MessageQueue& inner() const { return *inner_; }
    void setInner(MessageQueue& inner) { inner_ = &inner; }

    void postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;
    MessageResult sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    bool peekMessage() override;
    bool getMessage(Message& message) override;
    void waitMessage() override;
    void translateMessage(const Message& message) override;
    MessageResult dispatchMessage(const Message& message) override;
    MessageResult defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    Rect clientRect(WindowHandle window) override;

private:
    MessageQueue* inner_;
};

}  // namespace platform
