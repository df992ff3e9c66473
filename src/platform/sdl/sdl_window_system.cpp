/*
 * Runs the game's windows and message loop on SDL, in the shape of a desktop window API. Window
 * procedures are registered by class name. Each window maps a game handle to an SDL window, its
 * procedure, its styles and the state that SDL events are translated against. SDL events become
 * messages in queue_ behind anything posted; sendMessage skips the queue and calls the procedure
 * at once. SDL video starts with the first window. The WS_POPUP style chooses between full screen
 * (the desktop's own under a window manager, else a borderless window over the display) and a
 * framed, scaled window that applyMode places.
 */
#include "platform/sdl/sdl_window_system.h"

#include <utility>

#include <algorithm>

#include "platform/sdl/sdl_window_manager.h"
#include "platform/sdl/viewport.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

constexpr int kDefaultClientW = 640;
constexpr int kDefaultClientH = 480;

bool isPopup(std::uint32_t style) { return (style & WS_POPUP) != 0; }

}  // namespace

SdlWindowSystem::SdlWindowSystem() {
    // A windowed game: keep the compositor, do not hide when another window
    // takes the focus, and tell the desktop who we are.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Shooter");
    // Turned off so SDL does not queue a quit when the last window closes; quitting comes only
    // from postQuitMessage.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
}

// Windows still open are released in SDL only; no WM_DESTROY reaches their procedures here.
SdlWindowSystem::~SdlWindowSystem() {
    for (auto& entry : windows_) {
        if (entry.second.sdl) SDL_DestroyWindow(entry.second.sdl);
    }
    windows_.clear();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SDL_Window* SdlWindowSystem::sdlWindow(WindowHandle window) const {
    const Window* w = find(window);
    return w ? w->sdl : nullptr;
}

SdlWindowSystem::Window* SdlWindowSystem::find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

const SdlWindowSystem::Window* SdlWindowSystem::find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

// Each class name registers once; a repeat fails and keeps the first procedure. Windows point at
// the stored procedure (see createWindow), so it is never replaced.
bool SdlWindowSystem::registerClass(const std::string& className, WindowProcedure procedure) {
    if (className.empty() || procedure == nullptr || classes_.count(className) != 0) return false;
    classes_[className] = std::move(procedure);
    return true;
}

WindowHandle SdlWindowSystem::createWindow(const std::string& className, const std::string& title,
                                           std::uint32_t style, std::uint32_t exStyle) {
    auto cls = classes_.find(className);
    if (cls == classes_.end()) return 0;
    // A failed start returns 0 and leaves videoStarted_ false, so the next window tries again.
    if (!videoStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
        videoStarted_ = true;
    }
    // Made ready for OpenGL from the start: a renderer that needs it would
    // otherwise re-create the window and drop its placement.
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       kDefaultClientW, kDefaultClientH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    // Without OpenGL support the window is made plain rather than not at all.
    if (sdl == nullptr) {
        sdl = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultClientW,
                               kDefaultClientH, SDL_WINDOW_HIDDEN);
    }
    if (sdl == nullptr) return 0;
    const WindowIcon& icon = windowIcon();
    if (icon.pixels != nullptr) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.pixels), icon.width,
                                                                  icon.height, 32, icon.width * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (picture != nullptr) {
            SDL_SetWindowIcon(sdl, picture);
            SDL_FreeSurface(picture);
        }
    }
    // Handles count up from nextHandle_; 0 is what every failure above returns.
    const WindowHandle handle = nextHandle_++;
    Window& w = windows_[handle];
    w.sdl = sdl;
    // The window keeps a pointer to the class's procedure in classes_, not its own copy.
    w.procedure = &cls->second;
    w.style = style;
    w.exStyle = exStyle;
    w.state.handle = handle;
    w.state.sdlWindowId = SDL_GetWindowID(sdl);
    // The client size starts at the SDL window's default until moveWindow sets the game's picture
    // size.
    w.state.clientW = kDefaultClientW;
    w.state.clientH = kDefaultClientH;
    w.state.popupStyle = isPopup(style);
    // Places the still-hidden window for its style before it is ever shown.
    applyMode(w);
    return handle;
}

void SdlWindowSystem::destroyWindow(WindowHandle window) {
    Window* w = find(window);
    if (w == nullptr || w->procedure == nullptr) return;
    // WM_DESTROY goes out while the procedure is still attached. The procedure may change windows_
    // while handling it, so the window is looked up again afterwards.
    sendMessage(window, WM_DESTROY, 0, 0);
    w = find(window);
    if (w == nullptr) return;
    w->procedure = nullptr;  // no messages reach a window that is going away
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    windows_.erase(window);
}

void SdlWindowSystem::showWindow(WindowHandle window) {
    Window* w = find(window);
    if (w == nullptr) return;
    SDL_ShowWindow(w->sdl);
    // Records the size SDL actually gave the shown window.
    refreshSize(*w);
    SDL_RaiseWindow(w->sdl);
    SDL_StartTextInput();
    sendMessage(window, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0);
}

void SdlWindowSystem::updateWindow(WindowHandle) {}

void SdlWindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height) {
    Window* w = find(window);
    if (w == nullptr) return;
    // The procedure fills in the limits. It may also change windows_, hence the second lookup.
    MinMaxInfo limits;
    sendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LParam>(&limits));
    w = find(window);
    if (w == nullptr) return;
    // The upper bound is never below the lower, which std::clamp requires. For example, a minimum
    // of 640 with a maximum of 0 gives bounds 640..640, so the width becomes 640.
    width = std::clamp(width, limits.minTrackWidth, std::max(limits.minTrackWidth, limits.maxTrackWidth));
    height = std::clamp(height, limits.minTrackHeight, std::max(limits.minTrackHeight, limits.maxTrackHeight));
    // The frame is drawn by the desktop outside the client area, so the outer
    // size the game asks for is the picture size.
    w->state.clientW = std::max(0, width);
    w->state.clientH = std::max(0, height);
    // Equal minimum and maximum in both directions fix the size; any other limits leave the frame
    // resizable.
    w->resizable = !(limits.minTrackWidth == limits.maxTrackWidth && limits.minTrackHeight == limits.maxTrackHeight);
    // A popup's position belongs to applyMode, so x and y are ignored for it.
    if (!isPopup(w->style)) SDL_SetWindowPosition(w->sdl, x, y);
    applyMode(*w);
}

Rect SdlWindowSystem::windowRect(WindowHandle window) {
    Rect r;
    Window* w = find(window);
    if (w == nullptr) return r;
    SDL_GetWindowPosition(w->sdl, &r.left, &r.top);
    // The outer rectangle is the client size at the window's position, because the frame lies
    // outside it.
    r.right = r.left + w->state.clientW;
    r.bottom = r.top + w->state.clientH;
    return r;
}

Rect SdlWindowSystem::clientRect(WindowHandle window) {
    Rect r;
    Window* w = find(window);
    if (w == nullptr || w->state.minimised) return r;  // a minimised window has no client area
    r.right = w->state.clientW;
    r.bottom = w->state.clientH;
    return r;
}

void SdlWindowSystem::setStyle(WindowHandle window, std::uint32_t style) {
    Window* w = find(window);
    if (w == nullptr) return;
    // Only a change of the popup bit re-applies the mode; other style bits are just stored.
    const bool modeChanges = isPopup(style) != isPopup(w->style);
    w->style = style;
    w->state.popupStyle = isPopup(style);
    if (modeChanges) applyMode(*w);
}

void SdlWindowSystem::setExStyle(WindowHandle window, std::uint32_t exStyle) {
    Window* w = find(window);
    if (w == nullptr) return;
    w->exStyle = exStyle;
    // Under a window manager full screen is the desktop's own, which gives
    // way to Alt+Tab; a window kept on top would cover the other programs.
    const bool topmost = (exStyle & WS_EX_TOPMOST) != 0 && !windowManagerRuns(w->sdl);
    SDL_SetWindowAlwaysOnTop(w->sdl, topmost ? SDL_TRUE : SDL_FALSE);
}

std::uint32_t SdlWindowSystem::style(WindowHandle window) {
    Window* w = find(window);
    return w ? w->style : 0;
}

void SdlWindowSystem::dropTopmost(WindowHandle window) {
    Window* w = find(window);
    if (w) SDL_SetWindowAlwaysOnTop(w->sdl, SDL_FALSE);
}

bool SdlWindowSystem::isMinimised(WindowHandle window) {
    Window* w = find(window);
    return w != nullptr && w->state.minimised;
}

std::int32_t SdlWindowSystem::systemMetric(SystemMetric) {
    return 0;  // the desktop draws frame and caption outside our client area
}

std::int32_t SdlWindowSystem::showCursor(bool show) {
    // Works as a counter: the cursor shows while the count is at least 0, so two hides need two
    // shows. Before video starts only the count changes.
    cursorCount_ += show ? 1 : -1;
    if (videoStarted_) SDL_ShowCursor(cursorCount_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount_;
}

// A posted message waits behind events already translated into the queue. A quit is only a flag,
// handed out once the queue is empty.
void SdlWindowSystem::postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    queue_.push_back(Message{window, id, wParam, lParam});
}

void SdlWindowSystem::postQuitMessage(std::int32_t exitCode) {
    quitPosted_ = true;
    quitCode_ = exitCode;
}

MessageResult SdlWindowSystem::sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    Window* w = find(window);
    // The procedure is called directly. An unknown window, or one whose procedure was detached in
    // destroyWindow, gets 0.
    if (w == nullptr || w->procedure == nullptr) return 0;
    return (*w->procedure)(window, id, wParam, lParam);
}

void SdlWindowSystem::enqueue(const SDL_Event& event) {
    // Every SDL event is translated against the state of the window windows_.begin() yields,
    // whichever SDL window it came from. Events before any window exists are dropped.
    if (windows_.empty()) return;
    Window& w = windows_.begin()->second;
    translated_.clear();
    translateEvent(event, w.state, translated_);
    queue_.insert(queue_.end(), translated_.begin(), translated_.end());
}

void SdlWindowSystem::pump() {
    if (!videoStarted_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) enqueue(event);
}

bool SdlWindowSystem::peekMessage() {
    pump();
    return !queue_.empty() || quitPosted_;
}

// Order: queued messages first, then a posted quit (carrying its exit code), then a blocking wait.
// Clearing quitPosted_ delivers a quit once. Without video the quit comes at once, since no event
// could ever arrive.
bool SdlWindowSystem::getMessage(Message& message) {
    for (;;) {
        pump();
        if (!queue_.empty()) {
            message = queue_.front();
            queue_.pop_front();
            return true;
        }
        if (quitPosted_ || !videoStarted_) {
            quitPosted_ = false;
            message = Message{0, WM_QUIT, static_cast<WParam>(quitCode_), 0};
            return false;
        }
        SDL_Event event;
        // SDL_WaitEvent returns 0 on error; waiting again would never end.
        if (SDL_WaitEvent(&event) == 0) {
            message = Message{0, WM_QUIT, 0, 0};  // the event source is gone
            return false;
        }
        enqueue(event);
    }
}

void SdlWindowSystem::waitMessage() {
    pump();
    // Returns once something is queued, a quit is posted or waiting fails. It takes nothing off
    // the queue.
    while (queue_.empty() && !quitPosted_ && videoStarted_) {
        SDL_Event event;
        if (SDL_WaitEvent(&event) == 0) return;
        enqueue(event);
    }
}

void SdlWindowSystem::translateMessage(const Message&) {
    // Typed characters are already separate messages: SDL reports text apart from keys.
}

MessageResult SdlWindowSystem::dispatchMessage(const Message& message) {
    // Messages without a window, such as the WM_QUIT getMessage builds, reach no procedure.
    if (message.window == 0) return 0;
    return sendMessage(message.window, message.id, message.wParam, message.lParam);
}

MessageResult SdlWindowSystem::defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam) {
    Window* w = find(window);
    if (w == nullptr) return 0;
    switch (id) {
        case WM_CLOSE:
            destroyWindow(window);
            break;
        case WM_SYSCOMMAND:
            // The low four bits of the command are masked off before it is matched.
            switch (wParam & 0xFFF0) {
                case SC_MAXIMIZE:
                    // A popup already covers the display, so only framed windows maximise.
                    if (!isPopup(w->style)) SDL_MaximizeWindow(w->sdl);
                    break;
                case SC_RESTORE:
                    if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w->sdl);
                    // Re-applying the framed mode also undoes a maximise and puts back the scaled
                    // size.
                    if (!isPopup(w->style)) applyMode(*w);
                    break;
                case SC_MINIMIZE:
                    SDL_MinimizeWindow(w->sdl);
                    break;
                case SC_CLOSE:
                    // Sent, not queued: the close belongs to the message that
                    // asked for it, and a recording holds only that message.
                    sendMessage(window, WM_CLOSE, 0, 0);
                    break;
                default:
                    break;
            }
            break;
        case WM_SYSKEYDOWN:
            // Alt+F4 becomes SC_CLOSE, then WM_CLOSE, then destroyWindow, unless the procedure
            // handles one of these itself.
            if (wParam == VK_F4) sendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        default:
            break;
    }
    return 0;
}

void SdlWindowSystem::applyMode(Window& w) {
    const int display = std::max(0, SDL_GetWindowDisplayIndex(w.sdl));
    if (isPopup(w.style)) {
        // The framed position is saved only on the first switch to popup after a framed placement.
        // Repeated popup calls therefore never overwrite it with the full-screen position.
        if (!w.popupPlaced && w.framedPlaced) SDL_GetWindowPosition(w.sdl, &w.framedX, &w.framedY);
        w.popupPlaced = true;
        if (windowManagerRuns(w.sdl)) {
            // The desktop's full screen, at the desktop's video mode.
            SDL_SetWindowFullscreen(w.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
            w.desktopFullscreen = true;
            refreshSize(w);
            return;
        }
        // Without a window manager: a borderless window over the whole
        // desktop, placed by hand; the video mode stays as it is.
        SDL_Rect bounds{0, 0, w.state.clientW, w.state.clientH};
        SDL_GetDisplayBounds(display, &bounds);
        SDL_SetWindowResizable(w.sdl, SDL_FALSE);
        SDL_SetWindowBordered(w.sdl, SDL_FALSE);
        SDL_SetWindowSize(w.sdl, bounds.w, bounds.h);
        SDL_SetWindowPosition(w.sdl, bounds.x, bounds.y);
    } else {
        // Desktop full screen is left first, so the border, size and position below apply to an
        // ordinary window.
        if (w.desktopFullscreen) {
            SDL_SetWindowFullscreen(w.sdl, 0);
            w.desktopFullscreen = false;
        }
        SDL_SetWindowBordered(w.sdl, SDL_TRUE);
        if (SDL_GetWindowFlags(w.sdl) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(w.sdl);
        SDL_Rect usable{0, 0, w.state.clientW, w.state.clientH};
        // If the usable bounds cannot be read, the picture size at the origin stands in for the
        // display.
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, w.state.clientW, w.state.clientH};
        const int scale = windowedScale(usable.w, usable.h, w.state.clientW, w.state.clientH);
        // max(1, …) keeps the size positive when the client size is 0. If windowedScale gives 2
        // for a 640×480 picture, the window is 1280×960.
        const int realW = std::max(1, w.state.clientW * scale);
        const int realH = std::max(1, w.state.clientH * scale);
        SDL_SetWindowResizable(w.sdl, w.resizable ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowSize(w.sdl, realW, realH);
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(w.sdl, &x, &y);
        if (!w.framedPlaced) {
            // The first framed placement centres the scaled window; where the
            // picture-sized window stood says nothing about it.
            x = usable.x + (usable.w - realW) / 2;
            y = usable.y + (usable.h - realH) / 2;
        } else if (w.popupPlaced) {  // back where the framed window stood before
            x = w.framedX;
            y = w.framedY;
        }
        w.popupPlaced = false;
        w.framedPlaced = true;
        // Keep the scaled window on the desktop.
        x = std::clamp(x, usable.x, std::max(usable.x, usable.x + usable.w - realW));
        y = std::clamp(y, usable.y, std::max(usable.y, usable.y + usable.h - realH));
        SDL_SetWindowPosition(w.sdl, x, y);
    }
    refreshSize(w);
}

void SdlWindowSystem::refreshSize(Window& w) {
    // windowW and windowH hold the SDL window's real size (scaled or full screen), while clientW
    // and clientH keep the picture size.
    SDL_GetWindowSize(w.sdl, &w.state.windowW, &w.state.windowH);
}

}  // namespace platform
