#pragma once

#include "platform/win32/win32_windows.h"

#include <map>
#include <string>

#include "platform/message_queue.h"
#include "platform/window_control.h"

namespace platform {

// The window system on Win32 itself, its message queue and its window
// control: real windows, the thread's own message queue, and the messages'
// own numbers. Only WM_GETMINMAXINFO is translated, since its parameter points
// at a structure of the system's layout.
class Win32WindowSystem final : public MessageQueue, public WindowControl {
public:
    Win32WindowSystem();
    ~Win32WindowSystem() override;
    Win32WindowSystem(const Win32WindowSystem&) = delete;
    Win32WindowSystem& operator=(const Win32WindowSystem&) = delete;

    // WindowControl
    bool registerClass(const std::string& className, WindowProcedure procedure) override;
    WindowHandle createWindow(const std::string& className, const std::string& title, std::uint32_t style,
                              std::uint32_t exStyle) override;
    void destroyWindow(WindowHandle window) override;
    void showWindow(WindowHandle window) override;
    void updateWindow(WindowHandle window) override;
    void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height) override;
    Rect windowRect(WindowHandle window) override;
    void setStyle(WindowHandle window, std::uint32_t style) override;
    void setExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t style(WindowHandle window) override;
    void dropTopmost(WindowHandle window) override;
    bool isMinimised(WindowHandle window) override;
    std::int32_t systemMetric(SystemMetric metric) override;
    std::int32_t showCursor(bool show) override;

    // MessageQueue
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
    static LRESULT CALLBACK systemProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    static const WindowProcedure* procedureOf(HWND window);
    // The message as the system queued it when it is the one just taken, so
    // that its time and place go along.
    MSG systemMessage(const Message& message) const;

    static Win32WindowSystem* current_;
    std::map<std::string, WindowProcedure> classes_;
    HICON icon_ = nullptr;
    MSG last_{};
};

}  // namespace platform
