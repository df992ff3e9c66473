#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/messages.h"

namespace platform {

// What a window of a class is told. The window system keeps the procedure
// it was given for as long as it lives, and calls it where it stands: a
// procedure that destroys its own window is still there when it returns.
using WindowProcedure = std::function<MessageResult(WindowHandle, std::uint32_t, WParam, LParam)>;

// The game's window itself, as a desktop window system keeps it: its class,
// its making and unmaking, its place, size and styles, and the system cursor.
// Nothing here is read by the game's logic from turn to turn; what it reads
// comes through the MessageQueue. Moving the window asks WM_GETMINMAXINFO for
// its tracking limits (equal limits make the frame non-resizable).
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual bool registerClass(const std::string& className, WindowProcedure procedure) = 0;
    // Creates the window hidden, with the given styles. 0 on failure.
    virtual WindowHandle createWindow(const std::string& className, const std::string& title,
                                      std::uint32_t style, std::uint32_t exStyle) = 0;
    // Sends WM_DESTROY, then destroys the window.
    virtual void destroyWindow(WindowHandle window) = 0;
    // Shows the window and activates it (WM_ACTIVATE is sent).
    virtual void showWindow(WindowHandle window) = 0;
    virtual void updateWindow(WindowHandle window) = 0;
    // Moves the window and sets its outer size (clamped by WM_GETMINMAXINFO).
    virtual void moveWindow(WindowHandle window, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height) = 0;
    virtual Rect windowRect(WindowHandle window) = 0;
    virtual void setStyle(WindowHandle window, std::uint32_t style) = 0;
    virtual void setExStyle(WindowHandle window, std::uint32_t exStyle) = 0;
    virtual std::uint32_t style(WindowHandle window) = 0;
    // Takes the window out of the top-most band and lets the frame redraw.
    virtual void dropTopmost(WindowHandle window) = 0;
    virtual bool isMinimised(WindowHandle window) = 0;
    virtual std::int32_t systemMetric(SystemMetric metric) = 0;

    // The display counter of the system cursor: +1 / -1, cursor visible at >= 0.
    // Returns the new count.
    virtual std::int32_t showCursor(bool show) = 0;
};

}  // namespace platform
