/*
 * Passes each queue call unchanged to the queue that inner_ points at when the call is made, so a
 * setInner between two calls redirects the next one. Results come back exactly as the inner queue
 * gives them, and the inner queue is never owned here. A derived go-between overrides the calls it
 * changes and reaches the inner queue through the rest.
 */
#include "platform/forwarding_message_queue.h"

namespace platform {

void ForwardingMessageQueue::postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    inner_->postMessage(window, id, wParam, lParam);
}

void ForwardingMessageQueue::postQuitMessage(std::int32_t exitCode) { inner_->postQuitMessage(exitCode); }

MessageResult ForwardingMessageQueue::sendMessage(WindowHandle window, std::uint32_t id, WParam wParam,
                                                  LParam lParam) {
    return inner_->sendMessage(window, id, wParam, lParam);
}

bool ForwardingMessageQueue::peekMessage() { return inner_->peekMessage(); }
bool ForwardingMessageQueue::getMessage(Message& message) { return inner_->getMessage(message); }
void ForwardingMessageQueue::waitMessage() { inner_->waitMessage(); }
void ForwardingMessageQueue::translateMessage(const Message& message) { inner_->translateMessage(message); }
MessageResult ForwardingMessageQueue::dispatchMessage(const Message& message) { return inner_->dispatchMessage(message); }

MessageResult ForwardingMessageQueue::defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam,
                                                    LParam lParam) {
    return inner_->defWindowProc(window, id, wParam, lParam);
}

Rect ForwardingMessageQueue::clientRect(WindowHandle window) { return inner_->clientRect(window); }

}  // namespace platform
