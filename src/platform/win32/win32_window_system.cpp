/*
 * Puts the game's windows on Win32: window classes, windows, styles, the message loop and the
 * bridge to the game's window procedures. Each registered class stores its WindowProcedure in
 * classes_, and all classes share systemProcedure. systemProcedure finds a window's procedure in
 * the window's GWLP_USERDATA slot, filling that slot from the class name on the window's first
 * message. current_ lets the static procedure reach classes_; it is set on construction and
 * cleared on destruction. getMessage keeps the last system message, so translateMessage and
 * dispatchMessage can pass on the full MSG instead of a rebuilt one.
 */
#include "platform/win32/win32_window_system.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/win32/win32_handles.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

// The icon group of the program's resources (packaging/windows/shooter.rc.in).
constexpr WORD kIconResource = 103;

// Copies the edges field by field; both types hold left, top, right, bottom.
Rect fromRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// The game's window icon as a system icon: 32-bit colour with its own alpha.
HICON makeIcon(const WindowIcon& icon) {
    // The pixels are read as width times height 32-bit values laid out by the masks below, alpha
    // in the top byte and blue in the lowest.
    if (icon.pixels == nullptr || icon.width <= 0 || icon.height <= 0) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = icon.width;
    // A negative height makes the first row of pixels the top of the icon.
    header.bV5Height = -icon.height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    // The screen's device context is needed only to make the DIB section and is given back at
    // once.
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) return nullptr;
    // All rows are copied as one block, since a 32-bit DIB row needs no padding.
    std::copy(icon.pixels, icon.pixels + icon.width * icon.height, static_cast<std::uint32_t*>(bits));
    // Each monochrome mask row is padded to 16 bits, so a 32 by 32 icon needs 4 bytes a row, 128
    // in all. The mask is all zero, so the alpha channel alone decides what shows.
    std::vector<std::uint8_t> maskBits(static_cast<std::size_t>((icon.width + 15) / 16 * 2 * icon.height), 0);
    HBITMAP mask = CreateBitmap(icon.width, icon.height, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    // CreateIconIndirect makes its own copies of the bitmaps, so both are deleted here whether or
    // not the icon was made.
    HICON result = mask ? CreateIconIndirect(&info) : nullptr;
    DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return result;
}

}  // namespace

// The window system the static procedure consults, or null when none lives.
Win32WindowSystem* Win32WindowSystem::current_ = nullptr;

// A newer window system takes over from the current one.
Win32WindowSystem::Win32WindowSystem() { current_ = this; }

Win32WindowSystem::~Win32WindowSystem() {
    // Only the icon made from pixels is owned here; an icon loaded from the resources is not
    // destroyed.
    if (icon_) DestroyIcon(icon_);
    if (current_ == this) current_ = nullptr;
}

const WindowProcedure* Win32WindowSystem::procedureOf(HWND window) {
    // A window that has not yet been given its procedure reads 0 here.
    auto procedure = reinterpret_cast<const WindowProcedure*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (procedure != nullptr || current_ == nullptr) return procedure;
    // The first messages arrive while the window is being created, before it
    // can carry its procedure: look it up by class once.
    char name[256] = {};
    if (GetClassNameA(window, name, sizeof name) == 0) return nullptr;
    const auto found = current_->classes_.find(name);
    if (found == current_->classes_.end()) return nullptr;
    // The class's entry stays where it is for as long as the window system lives.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&found->second));
    return &found->second;
}

LRESULT CALLBACK Win32WindowSystem::systemProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    const WindowProcedure* procedure = procedureOf(window);
    // A window of a class not registered here, or an empty procedure, gets the system's default
    // handling.
    if (procedure == nullptr || !*procedure) return DefWindowProcA(window, id, wParam, lParam);
    // The game sees a MinMaxInfo of its own rather than the system's struct. The sizes the system
    // filled in go in, and whatever the game leaves there is written back.
    if (id == WM_GETMINMAXINFO) {
        auto* system = reinterpret_cast<MINMAXINFO*>(lParam);
        MinMaxInfo info;
        info.minTrackWidth = system->ptMinTrackSize.x;
        info.minTrackHeight = system->ptMinTrackSize.y;
        info.maxTrackWidth = system->ptMaxTrackSize.x;
        info.maxTrackHeight = system->ptMaxTrackSize.y;
        // lParam carries a pointer to the local info, valid only during this call.
        const MessageResult result = (*procedure)(fromHwnd(window), id, wParam, reinterpret_cast<LParam>(&info));
        system->ptMinTrackSize = POINT{info.minTrackWidth, info.minTrackHeight};
        system->ptMaxTrackSize = POINT{info.maxTrackWidth, info.maxTrackHeight};
        return result;
    }
    // The low four bits of a system command are the system's own business.
    if (id == WM_SYSCOMMAND) wParam &= 0xFFF0;
    // A command of 0xF012, for example, reaches the game as 0xF010.
    return (*procedure)(fromHwnd(window), id, wParam, lParam);
}

bool Win32WindowSystem::registerClass(const std::string& className, WindowProcedure procedure) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // The icon of the program's resources; a program built without them
    // makes it from the pixels it carries.
    HICON icon = LoadIconA(instance, MAKEINTRESOURCEA(kIconResource));
    if (icon == nullptr) {
        // Made once, then shared by every class registered afterwards.
        if (icon_ == nullptr) icon_ = makeIcon(windowIcon());
        icon = icon_;
    }
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = &systemProcedure;
    windowClass.hInstance = instance;
    // With neither icon, the system's stock application icon is used.
    windowClass.hIcon = icon ? icon : LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    // The procedure is stored before the class is registered and erased again if the system
    // refuses the class.
    classes_[className] = std::move(procedure);
    if (RegisterClassExA(&windowClass) == 0) {
        classes_.erase(className);
        return false;
    }
    return true;
}

WindowHandle Win32WindowSystem::createWindow(const std::string& className, const std::string& title,
                                             std::uint32_t style, std::uint32_t exStyle) {
    // WS_VISIBLE is stripped so the window appears only through showWindow; position and size are
    // the system's defaults until moveWindow.
    HWND window = CreateWindowExA(exStyle, className.c_str(), title.c_str(), style & ~WS_VISIBLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    // A failed creation gives a null handle.
    return fromHwnd(window);
}

void Win32WindowSystem::destroyWindow(WindowHandle window) { DestroyWindow(toHwnd(window)); }
void Win32WindowSystem::showWindow(WindowHandle window) { ShowWindow(toHwnd(window), SW_SHOWNORMAL); }
void Win32WindowSystem::updateWindow(WindowHandle window) { UpdateWindow(toHwnd(window)); }

void Win32WindowSystem::moveWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height) {
    // TRUE has the moved window repainted.
    MoveWindow(toHwnd(window), x, y, width, height, TRUE);
}

Rect Win32WindowSystem::windowRect(WindowHandle window) {
    RECT r{};
    GetWindowRect(toHwnd(window), &r);
    return fromRect(r);
}

Rect Win32WindowSystem::clientRect(WindowHandle window) {
    RECT r{};
    GetClientRect(toHwnd(window), &r);
    return fromRect(r);
}

void Win32WindowSystem::setStyle(WindowHandle window, std::uint32_t style) {
    HWND hwnd = toHwnd(window);
    RECT client{};
    // The client size is read before the style changes, since the new frame would alter it.
    GetClientRect(hwnd, &client);
    SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    // Without a caption the window keeps its size and position, and only the frame is recomputed.
    if ((style & WS_CAPTION) == 0) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        return;
    }
    // A frame that comes around the full-screen picture goes outside it: the
    // client area keeps the picture's size rather than giving way to the frame.
    RECT outer = client;
    // For a client of 640 by 480, outer becomes that rectangle grown by the frame and caption, and
    // the window takes outer's size, so its client stays 640 by 480.
    AdjustWindowRectEx(&outer, style, FALSE, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void Win32WindowSystem::setExStyle(WindowHandle window, std::uint32_t exStyle) {
    SetWindowLongPtrA(toHwnd(window), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
}

std::uint32_t Win32WindowSystem::style(WindowHandle window) {
    return static_cast<std::uint32_t>(GetWindowLongPtrA(toHwnd(window), GWL_STYLE));
}

void Win32WindowSystem::dropTopmost(WindowHandle window) {
    // Only the z-order changes; SWP_FRAMECHANGED makes the system recompute the frame.
    SetWindowPos(toHwnd(window), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
}

bool Win32WindowSystem::isMinimised(WindowHandle window) { return IsIconic(toHwnd(window)) != FALSE; }

std::int32_t Win32WindowSystem::systemMetric(SystemMetric metric) {
    switch (metric) {
        case SystemMetric::FrameWidth:
            return GetSystemMetrics(SM_CXFRAME);
        case SystemMetric::FrameHeight:
            return GetSystemMetrics(SM_CYFRAME);
        case SystemMetric::CaptionHeight:
            return GetSystemMetrics(SM_CYCAPTION);
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

// Returns the system's display counter after the change; the cursor shows while that counter is 0
// or more.
std::int32_t Win32WindowSystem::showCursor(bool show) { return ShowCursor(show ? TRUE : FALSE); }

void Win32WindowSystem::postMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    PostMessageA(toHwnd(window), id, wParam, lParam);
}

void Win32WindowSystem::postQuitMessage(std::int32_t exitCode) { PostQuitMessage(exitCode); }

MessageResult Win32WindowSystem::sendMessage(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    return SendMessageA(toHwnd(window), id, wParam, lParam);
}

bool Win32WindowSystem::peekMessage() {
    MSG message;
    // PM_NOREMOVE only looks, so the message stays queued for getMessage.
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

bool Win32WindowSystem::getMessage(Message& message) {
    // -1 is an error of the call, not a message: the loop ends as on WM_QUIT.
    const BOOL result = GetMessageA(&last_, nullptr, 0, 0);
    message.window = fromHwnd(last_.hwnd);
    // false ends the loop both on WM_QUIT (0) and on error (-1). On error the message reads as
    // WM_QUIT with exit code 1.
    message.id = result == -1 ? WM_QUIT : last_.message;
    message.wParam = result == -1 ? 1 : last_.wParam;
    message.lParam = result == -1 ? 0 : last_.lParam;
    return result > 0;
}

void Win32WindowSystem::waitMessage() { WaitMessage(); }

MSG Win32WindowSystem::systemMessage(const Message& message) const {
    // A message equal in window, id and both parameters to the last one fetched is taken to be
    // that one and keeps its time and point; any other is rebuilt with them zero.
    if (fromHwnd(last_.hwnd) == message.window && last_.message == message.id && last_.wParam == message.wParam &&
        last_.lParam == message.lParam) {
        return last_;
    }
    MSG m{};
    m.hwnd = toHwnd(message.window);
    m.message = message.id;
    m.wParam = message.wParam;
    m.lParam = message.lParam;
    return m;
}

void Win32WindowSystem::translateMessage(const Message& message) {
    const MSG m = systemMessage(message);
    // Key messages become character messages, which are posted to the queue.
    TranslateMessage(&m);
}

MessageResult Win32WindowSystem::dispatchMessage(const Message& message) {
    const MSG m = systemMessage(message);
    return DispatchMessageA(&m);
}

MessageResult Win32WindowSystem::defWindowProc(WindowHandle window, std::uint32_t id, WParam wParam, LParam lParam) {
    // The game's procedure saw our own MinMaxInfo; the system filled in its
    // defaults before it asked.
    if (id == WM_GETMINMAXINFO) return 0;
    return DefWindowProcA(toHwnd(window), id, wParam, lParam);
}

}  // namespace platform
