/*
 * Copies dirty rectangles of the SDL window surface onto the canvas through one ImageData cached
 * on the Module, each rectangle clipped to the window first.
 */
#include "platform/web/web_canvas.h"

#include <emscripten.h>

namespace {

// The window's pixels are 32-bit words of red, green, blue and a byte SDL
// leaves at zero: the canvas gets them with that byte set to opaque. The
// rectangle lies inside the window.
EM_JS(int, shooter_put_rect, (const void* pixels, int pitch, int width, int height, int x, int y, int w, int h), {
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    var state = Module['shooterCanvas'] || (Module['shooterCanvas'] = {});
    if (state.canvas !== canvas) {
        // A new canvas needs its own context, and the old image belongs to the old one.
        state.canvas = canvas;
        state.context = canvas.getContext('2d');
        state.image = null;
    }
    if (!state.context) return 0;
    if (!state.image || state.image.width !== width || state.image.height !== height) {
        // The image is remade only when the window size changes, always at full size.
        state.image = state.context.createImageData(width, height);
        state.words = new Int32Array(state.image.data.buffer);
    }
    var words = state.words;
    for (var row = y; row < y + h; ++row) {
        // pixels is a byte address and HEAP32 is indexed in words, hence the shift; e.g. pixels
        // 4096, pitch 2560, row 2, x 3 gives (4096+5120)>>2+3 = 2307.
        var from = ((pixels + row * pitch) >> 2) + x;
        var to = row * width + x;
        words.set(HEAP32.subarray(from, from + w), to);
        for (var k = to; k < to + w; ++k) words[k] |= 0xff000000;
    }
    state.context.putImageData(state.image, 0, 0, x, y, w, h);
    return 1;
});

}  // namespace

namespace platform {

bool putRectsOnCanvas(SDL_Window* window, const SDL_Rect* rects, int count) {
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen || !screen->pixels || screen->format->BytesPerPixel != 4 || screen->pitch % 4 != 0 || count < 0 ||
        (count > 0 && !rects)) {
        return false;
    }
    const SDL_Rect windowArea{0, 0, screen->w, screen->h};
    for (int i = 0; i < count; ++i) {
        SDL_Rect inside;
        // Rectangles wholly outside the window are skipped; partial ones are clipped.
        if (!SDL_IntersectRect(&rects[i], &windowArea, &inside)) continue;
        if (!shooter_put_rect(screen->pixels, screen->pitch, screen->w, screen->h, inside.x, inside.y, inside.w,
                              inside.h)) {
            // Stops at the first failure; rectangles before it are already drawn.
            return false;
        }
    }
    return true;
}

}  // namespace platform
