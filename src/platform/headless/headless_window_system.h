#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/message_queue.h"
#include "platform/window_control.h"

namespace platform {

// A window system without a screen or a user: one window of 640×480 that
// nobody moves, clicks or closes. Only what the game posts itself arrives;
// with nothing queued the loop runs frames. The default processing follows
// the desktop's rules the game relies on (WM_CLOSE destroys the window,
// which sends WM_DESTROY; Alt+F4 and the close command close it at once).
// A replay puts its recorded messages in front of it.
class HeadlessWindowSystem final : public MessageQueue, public WindowControl {
public:
    // WindowControl
    bool registerClass(const std::string& className, WindowProcedure procedure) override;
    WindowHandle createWindow(const std::string& className, const std::string& title, std::uint32_t style,
                              std::uint32_t exStyle) override;
    void destroyWindow(WindowHandle window) override;
    void showWindow(WindowHandle window) override;
    void updateWindow(WindowHandle) override {}
    void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    Rect windowRect(WindowHandle window) override;
    void setStyle(WindowHandle, std::uint32_t style) override { style_ = style; }
    void setExStyle(WindowHandle, std::uint32_t) override {}
    std::uint32_t style(WindowHandle) override { return style_; }
    void dropTopmost(WindowHandle) override {}
    bool isMinimised(WindowHandle) override { return false; }
    std::int32_t systemMetric(SystemMetric metric) override;
    std::int32_t showCursor(bool show) override;

    // MessageQueue
    void postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;
    MessageResult sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    bool peekMessage() override;
    bool getMessage(Message& message) override;
    // Nothing ever comes from outside: waiting ends the game as closing its window does.
    void waitMessage() override;
    void translateMessage(const Message&) override {}
    MessageResult dispatchMessage(const Message& message) override;
    MessageResult defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    Rect clientRect(WindowHandle window) override;

private:
    static constexpr WindowHandle kWindow = 1;
    WindowProcedure procedure_;
    std::string className_;
    bool alive_ = false;
    std::uint32_t style_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t cursorCount_ = 0;
    std::deque<Message> queue_;
    bool quitPosted_ = false;
    std::int32_t quitCode_ = 0;
};

}  // namespace platform
