#pragma once

#include <cstdint>

#include "platform/messages.h"

namespace platform {

// The message queue of the one game thread, and the client area each turn of
// the loop finds: everything the game's loop takes in from its window. The
// default processing (defWindowProc) follows the classic rules: WM_CLOSE
// destroys the window, which sends WM_DESTROY to the window procedure first;
// SC_MAXIMIZE / SC_RESTORE change the window.
//
// The client area is asked here rather than of the window: the frame reads it
// once per turn, so it is input of that turn like the messages are, and
// whatever stands in front of the queue (a recording, a replay) answers it
// with them.
class MessageQueue {
public:
    virtual ~MessageQueue() = default;

    virtual void postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) = 0;
    virtual void postQuitMessage(std::int32_t exitCode) = 0;
    // Calls the window procedure at once.
    virtual MessageResult sendMessage(WindowHandle window, std::uint32_t id, WParam wParam,
                                      LParam lParam) = 0;
    // True when a message waits; does not remove it.
    virtual bool peekMessage() = 0;
    // Removes the next message, waiting for one. False when it is WM_QUIT.
    virtual bool getMessage(Message& message) = 0;
    // Blocks until a message waits.
    virtual void waitMessage() = 0;
    virtual void translateMessage(const Message& message) = 0;
    virtual MessageResult dispatchMessage(const Message& message) = 0;
    virtual MessageResult defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam,
                                        LParam lParam) = 0;

    // The client area the game draws into this turn, origin (0, 0).
    virtual Rect clientRect(WindowHandle window) = 0;
};

}  // namespace platform
