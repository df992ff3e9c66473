/*
 * Checks copyPlainRows and fillPlainRows against SDL's own SDL_BlitSurface and SDL_FillRect. Two
 * copies of one noisy target are changed, one by each path, and must end with the same pixels.
 * Cases that need clipping, different sizes or conversion must be refused, with false, and must
 * leave the target untouched.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_plain_transfers.h"

using platform::copyPlainRows;
using platform::fillPlainRows;

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr std::uint32_t kFormats[] = {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_RGB24,
                                      SDL_PIXELFORMAT_RGB888};

// A surface of odd size full of noise, so that a row or a pixel out of place shows.
SurfacePtr noise(std::uint32_t format, int w, int h, std::uint32_t seed) {
    // A null surface is returned as it is, so each caller asserts on the result.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format));
    if (!s) return s;
    // With no blending, SDL's blit copies pixels as they are, which is the result the plain copy
    // must match.
    SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
    auto* bytes = static_cast<std::uint8_t*>(s->pixels);
    // Noise fills pitch times h bytes, padding included. Each byte comes from bits 16 and up of a
    // multiply-add step on the seed, so one seed always gives the same surface.
    for (int i = 0; i < s->pitch * h; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<std::uint8_t>(seed >> 16);
    }
    return s;
}

// SDL_DuplicateSurface takes a non-const pointer, so the cast only satisfies its signature. The
// two duplicates start equal.
SurfacePtr copyOf(const SDL_Surface* s) { return SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(s))); }

// The pixels only: the padding behind each row is nobody's business.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    // Each row compares w times BytesPerPixel bytes at that surface's own pitch. This assumes both
    // surfaces have the same size and format.
    const int rowBytes = a->w * a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(rowBytes)) != 0)
            return false;
    }
    return true;
}

// Every rectangle lies inside 101x77: the whole surface, the surface less a one-pixel border, the
// last row, the last column, and an odd block in the middle.
const SDL_Rect kInside[] = {{0, 0, 101, 77}, {1, 1, 99, 75}, {0, 76, 101, 1}, {100, 0, 1, 77}, {37, 20, 13, 9}};

TEST(SdlPlainTransfers, CopiesAsSdlCopies) {
    for (std::uint32_t format : kFormats) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const SurfacePtr from = noise(format, 101, 77, 1);
        const SurfacePtr target = noise(format, 101, 77, 2);
        ASSERT_TRUE(from && target);
        for (const SDL_Rect& dest : kInside) {
            // The source is the same size, placed at the bottom-right corner of the source
            // surface. Source and destination therefore differ in position for all but the whole
            // rectangle.
            SDL_Rect source{101 - dest.w, 77 - dest.h, dest.w, dest.h};
            SurfacePtr ours = copyOf(target.get());
            SurfacePtr sdls = copyOf(target.get());
            ASSERT_TRUE(copyPlainRows(from.get(), source, ours.get(), dest));
            SDL_Rect d = dest;
            ASSERT_EQ(SDL_BlitSurface(from.get(), &source, sdls.get(), &d), 0);
            EXPECT_TRUE(samePixels(ours.get(), sdls.get())) << dest.x << "," << dest.y << " " << dest.w << "x" << dest.h;
        }
    }
}

TEST(SdlPlainTransfers, FillsAsSdlFills) {
    // RGB24 is left out of the fills. Only the 16-bit and 32-bit formats are checked.
    for (std::uint32_t format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_RGB888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const SurfacePtr target = noise(format, 101, 77, 3);
        ASSERT_TRUE(target);
        for (const SDL_Rect& dest : kInside) {
            SurfacePtr ours = copyOf(target.get());
            SurfacePtr sdls = copyOf(target.get());
            // The grey value is mapped through the target's own format, so both fill paths write
            // the same raw pixel.
            const std::uint32_t grey = SDL_MapRGB(target->format, 128, 128, 128);
            ASSERT_TRUE(fillPlainRows(ours.get(), dest, grey));
            ASSERT_EQ(SDL_FillRect(sdls.get(), &dest, grey), 0);
            EXPECT_TRUE(samePixels(ours.get(), sdls.get())) << dest.x << "," << dest.y << " " << dest.w << "x" << dest.h;
        }
    }
}

// Each false result must leave b alone. One copy of b, taken first, is compared at the end.
TEST(SdlPlainTransfers, LeaveToSdlWhatNeedsClippingOrConverting) {
    const SurfacePtr a = noise(SDL_PIXELFORMAT_RGB565, 40, 30, 4);
    const SurfacePtr b = noise(SDL_PIXELFORMAT_RGB565, 40, 30, 5);
    const SurfacePtr wide = noise(SDL_PIXELFORMAT_RGB888, 40, 30, 6);
    const SurfacePtr untouched = copyOf(b.get());
    const SDL_Rect whole{0, 0, 40, 30};
    // 30+20 runs past the 40x30 surface in both directions, and before starts at x=-1.
    const SDL_Rect past{30, 20, 20, 20};
    const SDL_Rect before{-1, 0, 10, 10};
    const SDL_Rect stretched{0, 0, 20, 15};
    const SDL_Rect empty{5, 5, 0, 3};
    EXPECT_FALSE(copyPlainRows(wide.get(), whole, b.get(), whole)) << "formats differ";
    EXPECT_FALSE(copyPlainRows(a.get(), whole, b.get(), stretched)) << "sizes differ";
    EXPECT_FALSE(copyPlainRows(a.get(), past, b.get(), past));
    EXPECT_FALSE(copyPlainRows(a.get(), before, b.get(), before));
    EXPECT_FALSE(copyPlainRows(a.get(), empty, b.get(), empty));
    EXPECT_FALSE(fillPlainRows(b.get(), past, 0));
    EXPECT_FALSE(fillPlainRows(b.get(), before, 0));
    // Even a rectangle inside the surface is refused once a clip rectangle is set, because SDL
    // would fill only the clipped part.
    const SDL_Rect clip{2, 2, 10, 10};
    SDL_SetClipRect(b.get(), &clip);
    EXPECT_FALSE(fillPlainRows(b.get(), whole, 0)) << "SDL fills only inside the clip rectangle";
    EXPECT_TRUE(samePixels(b.get(), untouched.get()));
}

}  // namespace
