#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform {

// Plain copies and colour fills of whole rows between surfaces of one pixel
// format. SDL does these with stores that go around the processor's cache, so
// the next transfer into the frame, and the presenter that reads it, find it
// in memory instead: a frame built by a fill and a full picture, then read
// back, costs several times what plain row copies cost (bench_drawing shows
// both). Each returns false, having done nothing, where SDL's own transfer is
// needed: different formats or sizes, or rectangles that SDL would clip.
bool copyPlainRows(const SDL_Surface* from, const SDL_Rect& source, SDL_Surface* to, const SDL_Rect& dest);
bool fillPlainRows(SDL_Surface* to, const SDL_Rect& dest, std::uint32_t colour);

}  // namespace platform
