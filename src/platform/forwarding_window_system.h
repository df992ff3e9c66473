#pragma once

#include <cstdint>
#include <string>

#include "platform/window_system.h"

namespace platform {

// A window system that hands every call to another one. The game is wired to
// one of these, so that something can be put between the game and the real
// window system after the game exists (the input recorder and replayer), and
// it is the base of such go-betweens: they override only what they change.
class ForwardingWindowSystem : public WindowSystem {
public:
    explicit ForwardingWindowSystem(WindowSystem& inner) : inner_(&inner) {}

    WindowSystem& inner() const { return *inner_; }
    void setInner(WindowSystem& inner) { inner_ = &inner; }

    bool registerClass(const std::string& className, WindowProcedure procedure) override;
    WindowHandle createWindow(const std::string& className, const std::string& title, std::uint32_t style,
                              std::uint32_t exStyle) override;
    void destroyWindow(WindowHandle window) override;
    void showWindow(WindowHandle window) override;
    void updateWindow(WindowHandle window) override;
    void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    Rect windowRect(WindowHandle window) override;
    Rect clientRect(WindowHandle window) override;
    void setStyle(WindowHandle window, std::uint32_t style) override;
    void setExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t style(WindowHandle window) override;
    void dropTopmost(WindowHandle window) override;
    bool isMinimised(WindowHandle window) override;
    std::int32_t systemMetric(SystemMetric metric) override;
    std::int32_t showCursor(bool show) override;
    void postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;
    MessageResult sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;
    bool peekMessage() override;
    bool getMessage(Message& message) override;
    void waitMessage() override;
    void translateMessage(const Message& message) override;
    MessageResult dispatchMessage(const Message& message) override;
    MessageResult defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) override;

private:
    WindowSystem* inner_;
};

}  // namespace platform
