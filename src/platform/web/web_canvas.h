#pragma once

#include <SDL.h>

namespace platform {

// Puts rectangles of the window's pixels on the page's canvas, each with
// putImageData and its dirty rectangle: SDL's own update copies and sends
// the whole canvas for any rectangle. False when the canvas has no 2D
// context or the window no pixels.
bool putRectsOnCanvas(SDL_Window* window, const SDL_Rect* rects, int count);

}  // namespace platform
