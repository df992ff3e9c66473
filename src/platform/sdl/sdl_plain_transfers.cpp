/*
 * Checks each request against the cases where copying whole rows gives what SDL's own transfer
 * would, and otherwise returns false with nothing changed. Rows are addressed through each
 * surface's pitch, since rows need not lie back to back. A fill writes its first row pixel by
 * pixel and copies that row down.
 */
#include "platform/sdl/sdl_plain_transfers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

bool inside(const SDL_Surface* s, const SDL_Rect& r) {
    // Testing r.x <= s->w - r.w rather than r.x + r.w <= s->w keeps the sum from overflowing. For
    // example, a rectangle 10 wide fits at x 630 in a surface 640 wide, but not at x 631.
    return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x <= s->w - r.w && r.y <= s->h - r.h;
}

std::uint8_t* rowOf(const SDL_Surface* s, const SDL_Rect& r, int y) {
    return static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(r.y + y) * s->pitch +
           static_cast<std::ptrdiff_t>(r.x) * s->format->BytesPerPixel;
}

// The first row pixel by pixel, the others copied from it: the library's
// copy is faster than any loop of stores the compiler makes here.
template <typename Pixel>
void fillRows(SDL_Surface* to, const SDL_Rect& dest, Pixel value) {
    auto* first = reinterpret_cast<Pixel*>(rowOf(to, dest, 0));
    std::fill(first, first + dest.w, value);
    const std::size_t bytes = static_cast<std::size_t>(dest.w) * sizeof(Pixel);
    // Each row is copied on its own because rows lie pitch bytes apart.
    for (int y = 1; y < dest.h; ++y) std::memcpy(rowOf(to, dest, y), first, bytes);
}

}  // namespace

bool copyPlainRows(const SDL_Surface* from, const SDL_Rect& source, SDL_Surface* to, const SDL_Rect& dest) {
    // One surface as both source and target is refused, since its rows may overlap and memcpy does
    // not allow that. Surfaces that must be locked are left to SDL.
    if (!from || !to || from == to || from->format->format != to->format->format || source.w != dest.w ||
        source.h != dest.h || !inside(from, source) || !inside(to, dest) || SDL_MUSTLOCK(from) || SDL_MUSTLOCK(to)) {
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(dest.w) * from->format->BytesPerPixel;
    for (int y = 0; y < dest.h; ++y) std::memcpy(rowOf(to, dest, y), rowOf(from, source, y), bytes);
    return true;
}

bool fillPlainRows(SDL_Surface* to, const SDL_Rect& dest, std::uint32_t colour) {
    if (!to || !inside(to, dest) || SDL_MUSTLOCK(to)) return false;
    // SDL fills only inside the clip rectangle: with one set, it decides.
    if (to->clip_rect.x != 0 || to->clip_rect.y != 0 || to->clip_rect.w != to->w || to->clip_rect.h != to->h) {
        return false;
    }
    // Only 2- and 4-byte pixels are filled here; other widths go to SDL. For 2-byte pixels the
    // colour is cut to its low 16 bits.
    switch (to->format->BytesPerPixel) {
        case 2:
            fillRows(to, dest, static_cast<std::uint16_t>(colour));
            return true;
        case 4:
            fillRows(to, dest, colour);
            return true;
        default:
            return false;
    }
}

}  // namespace platform
