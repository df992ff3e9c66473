/*
 * Turns SDL events for one window into the Windows-style messages the game reads, appending them
 * to out in order. Key events become key-down and key-up messages, plus WM_CHAR for the control
 * keys that SDL's text input leaves out; typed text becomes Windows-1252 characters. Window events
 * update the shared SdlWindowState (the minimised flag and window size) and become close,
 * activation and restore messages. Mouse positions are scaled from window pixels into the game's
 * client picture through pictureViewport, using the size kept in that state.
 */
#include "platform/sdl/sdl_event_translator.h"

#include <algorithm>
#include <string>

#include "platform/code_page.h"
#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/viewport.h"

namespace platform {
namespace {

void push(std::vector<Message>& out, const SdlWindowState& w, std::uint32_t id, WParam wParam, LParam lParam) {
    out.push_back(Message{w.handle, id, wParam, lParam});
}

// The characters that the keyboard itself types, as a desktop's key
// translation would report them; SDL's text input leaves them out.
int controlCharOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return kCharReturn;
        case SDL_SCANCODE_BACKSPACE: return kCharBackspace;
        case SDL_SCANCODE_ESCAPE: return kCharEscape;
        case SDL_SCANCODE_TAB: return kCharTab;
        default: return 0;
    }
}

// Bit 30 of a key message's lParam: the key was already down (auto-repeat).
LParam keyParam(bool repeat, bool release) {
    // The repeat count is 1 in the low bits. A release sets bits 30 and 31, since a released key
    // was down before: 1 | 1<<30 | 1<<31.
    LParam p = 1;
    if (repeat || release) p |= static_cast<LParam>(1) << 30;
    if (release) p |= static_cast<LParam>(1) << 31;
    return p;
}

void translateKey(const SDL_KeyboardEvent& key, const SdlWindowState& w, std::vector<Message>& out) {
    const WParam vk = virtualKeyOf(key.keysym.scancode);
    const bool down = key.type == SDL_KEYDOWN;
    // VK_MENU counts too, so pressing or releasing Alt itself goes out as WM_SYSKEYDOWN or
    // WM_SYSKEYUP.
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
    // F11 is the desktop's full-screen key: the same request as Alt+Enter.
    if (key.keysym.scancode == SDL_SCANCODE_F11) {
        // Only on the first press, not on auto-repeat or release, so holding F11 asks once.
        if (down && key.repeat == 0) push(out, w, WM_SYSCHAR, kCharReturn, keyParam(false, false));
        return;
    }
    // Keys without a virtual key send nothing.
    if (vk == 0) return;
    if (alt) {
        push(out, w, down ? WM_SYSKEYDOWN : WM_SYSKEYUP, vk, keyParam(key.repeat != 0, !down));
        // Alt+Enter also sends Return as WM_SYSCHAR, once per press.
        if (down && vk == VK_RETURN && key.repeat == 0) push(out, w, WM_SYSCHAR, kCharReturn, keyParam(false, false));
        return;
    }
    push(out, w, down ? WM_KEYDOWN : WM_KEYUP, vk, keyParam(key.repeat != 0, !down));
    const bool ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
    // With Ctrl held no control character follows; Ctrl+Enter sends only the key messages.
    if (down && !ctrl) {
        const int ch = controlCharOf(key.keysym.scancode);
        if (ch != 0) push(out, w, WM_CHAR, static_cast<WParam>(ch), keyParam(key.repeat != 0, false));
    }
}

void translateWindowEvent(const SDL_WindowEvent& we, SdlWindowState& w, std::vector<Message>& out) {
    switch (we.event) {
        case SDL_WINDOWEVENT_CLOSE:
            push(out, w, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // The minimised flag keeps repeated minimise events from sending a second
            // deactivation.
            if (!w.minimised) {
                w.minimised = true;
                push(out, w, WM_ACTIVATE, activateParam(WA_INACTIVE, true), 0);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
            // Coming back from the task bar is a restore command (full screen
            // falls back to the framed window on it); un-maximising is not.
            if (w.minimised) {
                w.minimised = false;
                push(out, w, WM_SYSCOMMAND, SC_RESTORE, 0);
                push(out, w, WM_ACTIVATE, activateParam(WA_ACTIVE, false), 0);
            }
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            // No maximise command is sent while popupStyle is set.
            if (!w.popupStyle) push(out, w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // The minimised state is passed along with the activation.
            push(out, w, WM_ACTIVATE, activateParam(WA_ACTIVE, w.minimised), 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            push(out, w, WM_ACTIVATE, activateParam(WA_INACTIVE, w.minimised), 0);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // The pointer left the picture: the frame (or the desktop) is under it now.
            push(out, w, WM_NCMOUSEMOVE, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // mapToClient fits the picture into this size.
            w.windowW = we.data1;
            w.windowH = we.data2;
            break;
        default:
            break;
    }
}

}  // namespace

void mapToClient(const SdlWindowState& w, int windowX, int windowY, std::int32_t& x, std::int32_t& y) {
    const Viewport v = pictureViewport(w.windowW, w.windowH, w.clientW, w.clientH);
    // An empty viewport leaves the coordinates unscaled.
    if (v.w <= 0 || v.h <= 0) {
        x = windowX;
        y = windowY;
        return;
    }
    // Computed in 64 bits so the product cannot overflow. For example, a client 640 wide shown
    // 1280 wide from v.x 0 turns window x 1001 into 1001*640/1280 = 500.
    const std::int64_t px = static_cast<std::int64_t>(windowX - v.x) * w.clientW / v.w;
    const std::int64_t py = static_cast<std::int64_t>(windowY - v.y) * w.clientH / v.h;
    // Clamped so a pointer outside the viewport still lands on the picture's edge pixels.
    x = static_cast<std::int32_t>(std::clamp<std::int64_t>(px, 0, w.clientW - 1));
    y = static_cast<std::int32_t>(std::clamp<std::int64_t>(py, 0, w.clientH - 1));
}

void translateEvent(const SDL_Event& e, SdlWindowState& w, std::vector<Message>& out) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    switch (e.type) {
        // The application-wide quit request becomes the same WM_CLOSE as the window's close
        // button.
        case SDL_QUIT:
            push(out, w, WM_CLOSE, 0, 0);
            break;
        case SDL_WINDOWEVENT:
            translateWindowEvent(e.window, w, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(e.key, w, out);
            break;
        case SDL_TEXTINPUT: {
            // One WM_CHAR per converted byte, each with repeat count 1.
            for (unsigned char c : utf8ToCp1252(e.text.text)) push(out, w, WM_CHAR, c, 1);
            break;
        }
        case SDL_MOUSEMOTION:
            mapToClient(w, e.motion.x, e.motion.y, x, y);
            push(out, w, WM_MOUSEMOVE, 0, pointParam(x, y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mapToClient(w, e.button.x, e.button.y, x, y);
            // Only the left and right buttons are passed on; any other button is dropped.
            if (e.button.button == SDL_BUTTON_LEFT) {
                push(out, w, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pointParam(x, y));
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                push(out, w, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, pointParam(x, y));
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform
