/*
 * Simulates a desktop window system with one window, handle 1, whose procedure only sendMessage
 * reaches, and only while it is alive. peekMessage fills the queue in a fixed order: pending
 * sends, a paint while one is needed, then the next scripted message. After enough empty peeks it
 * posts WM_CLOSE so a loop ends. getMessage and waitMessage build on it, and defWindowProc closes
 * the window as a desktop would.
 */
#include "fakes/scripted_window_system.h"

#include <utility>

#include <algorithm>

using namespace platform;

void ScriptedWindowSystem::script(std::uint32_t id, WParam wParam, LParam lParam) {
    // Before a window exists, scripted messages are addressed to 1, the handle createWindow gives.
    script_.push_back(Message{window ? window : 1, id, wParam, lParam});
}

bool ScriptedWindowSystem::registerClass(const std::string& className, WindowProcedure procedure) {
    className_ = className;
    procedure_ = std::move(procedure);
    return procedure_ != nullptr;
}

WindowHandle ScriptedWindowSystem::createWindow(const std::string& className, const std::string&,
                                                std::uint32_t style, std::uint32_t ex) {
    if (failCreate || className != className_) return 0;
    window = 1;
    windowAlive = true;
    style_ = style;
    exStyle = ex;
    return window;
}

void ScriptedWindowSystem::destroyWindow(WindowHandle w) {
    if (!windowAlive || w != window) return;
    // Sent before windowAlive is cleared, since sendMessage drops messages to a dead window.
    sendMessage(w, WM_DESTROY, 0, 0);
    windowAlive = false;
}

void ScriptedWindowSystem::showWindow(WindowHandle w) { sendMessage(w, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0); }

void ScriptedWindowSystem::moveWindow(WindowHandle w, std::int32_t, std::int32_t, std::int32_t width,
                                      std::int32_t height) {
    MinMaxInfo limits;
    sendMessage(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&limits));
    lastLimits = limits;
    // Clamped to the limits the procedure filled in; e.g. width 100 with minTrackWidth 200 becomes
    // 200.
    outerWidth = std::clamp(width, limits.minTrackWidth, limits.maxTrackWidth);
    outerHeight = std::clamp(height, limits.minTrackHeight, limits.maxTrackHeight);
}

Rect ScriptedWindowSystem::windowRect(WindowHandle) { return Rect{10, 20, 10 + outerWidth, 20 + outerHeight}; }

Rect ScriptedWindowSystem::clientRect(WindowHandle) {
    if (onClientRect) onClientRect();
    if (minimised) return Rect{};
    return Rect{0, 0, 640, 480};
}

void ScriptedWindowSystem::setStyle(WindowHandle, std::uint32_t style) { style_ = style; }
void ScriptedWindowSystem::setExStyle(WindowHandle, std::uint32_t ex) { exStyle = ex; }

std::int32_t ScriptedWindowSystem::systemMetric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::FrameWidth: return frameWidth;
        case SystemMetric::FrameHeight: return frameHeight;
        case SystemMetric::CaptionHeight: return captionHeight;
    }
    return 0;
}

std::int32_t ScriptedWindowSystem::showCursor(bool show) {
    cursorCalls.push_back(show ? 1 : -1);
    // cursorCalls logs each direction, while the count moves by cursorStep per call.
    cursorCount += show ? cursorStep : -cursorStep;
    return cursorCount;
}

void ScriptedWindowSystem::postMessage(WindowHandle w, std::uint32_t id, WParam wParam, LParam lParam) {
    posted.push_back(Message{w, id, wParam, lParam});
    queue_.push_back(Message{w, id, wParam, lParam});
}

void ScriptedWindowSystem::postQuitMessage(std::int32_t exitCode) {
    // Kept as a flag, not queued; getMessage turns it into WM_QUIT once the queue is drained.
    quitPosted = true;
    quitCode = exitCode;
}

MessageResult ScriptedWindowSystem::sendMessage(WindowHandle w, std::uint32_t id, WParam wParam, LParam lParam) {
    if (!windowAlive || procedure_ == nullptr || w != window) return 0;
    return procedure_(w, id, wParam, lParam);
}

void ScriptedWindowSystem::sendOnPoll(std::uint32_t id, WParam wParam, LParam lParam) {
    sendOnPoll_.push_back(Message{window, id, wParam, lParam});
}

void ScriptedWindowSystem::deliverSent() {
    while (!sendOnPoll_.empty()) {
        const Message m = sendOnPoll_.front();
        sendOnPoll_.pop_front();
        sendMessage(m.window, m.id, m.wParam, m.lParam);
    }
}

bool ScriptedWindowSystem::peekMessage() {
    deliverSent();
    // A bound, so that a loop that never paints fails its test instead of spinning.
    if (needsPaint && queue_.empty() && windowAlive && paintsQueued < 100000) {
        ++paintsQueued;
        queue_.push_back(Message{window, WM_PAINT, 0, 0});
    }
    // Fed only into an empty queue with no quit pending, so each script step follows what the
    // previous one caused.
    if (queue_.empty() && !script_.empty() && !quitPosted) {
        queue_.push_back(script_.front());
        script_.pop_front();
    }
    // The counter is not reset by busy peeks; e.g. with a limit of 3, the third empty peek since
    // the last close posts WM_CLOSE.
    if (queue_.empty() && !quitPosted && windowAlive && ++emptyPeeks_ >= emptyPeeksBeforeClose) {
        emptyPeeks_ = 0;
        postMessage(window, WM_CLOSE, 0, 0);  // a running loop with nothing left to do ends
    }
    return !queue_.empty() || quitPosted;
}

bool ScriptedWindowSystem::getMessage(Message& message) {
    deliverSent();
    if (!queue_.empty()) {
        message = queue_.front();
        queue_.pop_front();
        return true;
    }
    // The flag is cleared on delivery, and false marks the quit as a real message loop expects.
    if (quitPosted) {
        quitPosted = false;
        message = Message{0, WM_QUIT, static_cast<WParam>(quitCode), 0};
        return false;
    }
    waitMessage();
    // Recursion ends at the next call, since waitMessage leaves at least a WM_CLOSE in the queue
    // when nothing else turns up.
    return getMessage(message);
}

void ScriptedWindowSystem::waitMessage() {
    ++waits;
    if (peekMessage()) return;
    // Lets a test act where the loop would block, before the second peek decides whether to close.
    if (onIdle) onIdle();
    if (!peekMessage()) postMessage(window, WM_CLOSE, 0, 0);
}

MessageResult ScriptedWindowSystem::dispatchMessage(const Message& message) {
    return sendMessage(message.window, message.id, message.wParam, message.lParam);
}

MessageResult ScriptedWindowSystem::defWindowProc(WindowHandle w, std::uint32_t id, WParam wParam, LParam lParam) {
    defaulted.push_back(Message{w, id, wParam, lParam});
    // Clearing needsPaint stops peekMessage from adding further paints.
    if (id == WM_PAINT) needsPaint = false;
    if (id == WM_CLOSE) destroyWindow(w);
    // Alt+F4 and the close command, as a desktop handles them: at once.
    if (id == WM_SYSKEYDOWN && wParam == VK_F4) sendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The low four bits of the command word are ignored when comparing with SC_CLOSE.
    if (id == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) sendMessage(w, WM_CLOSE, 0, 0);
    return 0;
}
