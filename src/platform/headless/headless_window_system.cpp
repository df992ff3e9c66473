/*
 * Simulates one window and its queue in memory. Posted messages wait in a queue; sent ones go
 * straight to the registered procedure while the window is alive. When nothing waits, waitMessage
 * posts WM_CLOSE and later a quit, so getMessage ends the loop instead of blocking.
 */
#include "platform/headless/headless_window_system.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"

namespace platform {

bool HeadlessWindowSystem::registerClass(const std::string& className, WindowProcedure procedure) {
    className_ = className;
    procedure_ = std::move(procedure);
    return procedure_ != nullptr;
}

WindowHandle HeadlessWindowSystem::createWindow(const std::string& className, const std::string&, std::uint32_t style,
                                                std::uint32_t) {
    // Only one window at a time, and only of the registered class; its handle is always kWindow,
    // otherwise 0.
    if (className != className_ || alive_) return 0;
    alive_ = true;
    style_ = style;
    return kWindow;
}

void HeadlessWindowSystem::destroyWindow(WindowHandle window) {
    if (!alive_ || window != kWindow) return;
    // WM_DESTROY goes out before alive_ drops, since sendMessage ignores everything sent to a dead
    // window.
    sendMessage(window, WM_DESTROY, 0, 0);
    alive_ = false;
}

void HeadlessWindowSystem::showWindow(WindowHandle window) {
    sendMessage(window, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0);
}

void HeadlessWindowSystem::moveWindow(WindowHandle window, std::int32_t, std::int32_t, std::int32_t width,
                                      std::int32_t height) {
    MinMaxInfo limits;
    // The procedure may narrow the limits; with no answer they stay 0 to 0x7FFFFFFF, so a width of
    // 800 stays 800 and -5 becomes 0. The position is ignored.
    sendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&limits));
    width_ = std::clamp(width, limits.minTrackWidth, limits.maxTrackWidth);
    height_ = std::clamp(height, limits.minTrackHeight, limits.maxTrackHeight);
}

Rect HeadlessWindowSystem::windowRect(WindowHandle) { return Rect{0, 0, width_, height_}; }

// Fixed whatever moveWindow set, so every frame draws into 640×480.
Rect HeadlessWindowSystem::clientRect(WindowHandle) { return Rect{0, 0, 640, 480}; }

std::int32_t HeadlessWindowSystem::systemMetric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::FrameWidth: return 4;
        case SystemMetric::FrameHeight: return 4;
        case SystemMetric::CaptionHeight: return 23;
    }
    return 0;
}

// A display counter as on the desktop: two hides from 0 return -1, then -2.
std::int32_t HeadlessWindowSystem::showCursor(bool show) { return cursorCount_ += show ? 1 : -1; }

void HeadlessWindowSystem::postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    queue_.push_back(Message{window, id, wParam, lParam});
}

void HeadlessWindowSystem::postQuitMessage(std::int32_t exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
}

MessageResult HeadlessWindowSystem::sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    if (!alive_ || procedure_ == nullptr || window != kWindow) return 0;
    return procedure_(window, id, wParam, lParam);
}

bool HeadlessWindowSystem::peekMessage() { return !queue_.empty() || quitPosted_; }

// Posted messages come before the quit, and the quit is given once, its flag cleared.
bool HeadlessWindowSystem::getMessage(Message& message) {
    for (;;) {
        if (!queue_.empty()) {
            message = queue_.front();
            queue_.pop_front();
            return true;
        }
        if (quitPosted_) {
            quitPosted_ = false;
            message = Message{0, WM_QUIT, static_cast<WParam>(quitCode_), 0};
            return false;
        }
        waitMessage();
    }
}

// Never blocks: a live window gets WM_CLOSE, whose default handling destroys it; the next empty
// wait then posts quit code 0.
void HeadlessWindowSystem::waitMessage() {
    if (peekMessage()) return;
    if (alive_) {
        postMessage(kWindow, WM_CLOSE, 0, 0);
    } else {
        postQuitMessage(0);
    }
}

MessageResult HeadlessWindowSystem::dispatchMessage(const Message& message) {
    return sendMessage(message.window, message.id, message.wParam, message.lParam);
}

MessageResult HeadlessWindowSystem::defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam) {
    if (id == WM_CLOSE) destroyWindow(window);
    if (id == WM_SYSKEYDOWN && wParam == VK_F4) sendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The low four bits are masked off before comparing, so Alt+F4 runs SC_CLOSE, then WM_CLOSE,
    // then destroyWindow.
    if (id == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) sendMessage(window, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace platform
