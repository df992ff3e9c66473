// What the page hands the game from a touch screen and its own buttons: the
// taps, gestures, typed text and the Escape button become the SDL events a
// mouse and a keyboard make, so the game (and a recording of it) sees the
// mouse messages and keys it always has. The page calls these through the
// module (Module._shooter_page_pointer, ...).
#include <SDL.h>
#include <emscripten.h>

#include <cstring>

namespace {

enum PointerKind { kMove = 0, kLeftDown = 1, kLeftUp = 2, kRightDown = 3, kRightUp = 4 };

void pushMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = SDL_GetTicks();
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

void pushButton(bool down, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.timestamp = SDL_GetTicks();
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

}  // namespace

extern "C" {

// A pointer event at (x, y) in the canvas's own pixels (the SDL window's).
EMSCRIPTEN_KEEPALIVE void shooter_page_pointer(int kind, int x, int y) {
    pushMotion(x, y);
    switch (kind) {
        case kLeftDown: pushButton(true, SDL_BUTTON_LEFT, x, y); break;
        case kLeftUp: pushButton(false, SDL_BUTTON_LEFT, x, y); break;
        case kRightDown: pushButton(true, SDL_BUTTON_RIGHT, x, y); break;
        case kRightUp: pushButton(false, SDL_BUTTON_RIGHT, x, y); break;
        default: break;
    }
}

// A key pressed and released, by SDL's scancode (41 Escape, 40 Return,
// 42 Backspace): the game reads keys by where they are, as SDL names them.
EMSCRIPTEN_KEEPALIVE void shooter_page_key(int scancode) {
    for (const bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.timestamp = SDL_GetTicks();
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        SDL_PushEvent(&event);
    }
}

// Text typed on the phone's own keyboard, as UTF-8.
EMSCRIPTEN_KEEPALIVE void shooter_page_text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = SDL_GetTicks();
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
}

}  // extern "C"
