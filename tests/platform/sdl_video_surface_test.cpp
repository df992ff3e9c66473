/*
 * Checks SdlVideoSurface, a 16-bit surface with locking, plain and color-keyed blits, fills, pixel
 * exchange, and a changed rectangle collected by takeChanged. A hand-kept Picture for each surface
 * records what its pixels must be. Every operation is made on both, and after each step the
 * surface must equal its Picture. The reported change must cover every pixel that differs from the
 * step before, even when the surface skips work for copies it has already made.
 */
#include "platform/sdl/sdl_video_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

using platform::LockedPixels;
using platform::Rect;
using platform::SdlVideoSurface;

namespace {

constexpr int kW = 64;
constexpr int kH = 48;
// The cursor's color key. Source pixels equal to it are left out of keyed blits.
constexpr std::uint16_t kKey = 0xF81F;

// What the target must hold, kept by hand beside the surfaces.
using Picture = std::vector<std::uint16_t>;

// Pictures are row-major with no padding, so (x, y) sits at y*w+x.
std::uint16_t& at(Picture& p, int w, int x, int y) { return p[static_cast<std::size_t>(y * w + x)]; }

// Locks read-only and copies width pixels from each row at the lock's pitch. If the lock fails the
// result is empty, which then fails the comparison that uses it.
Picture pixelsOf(SdlVideoSurface& s) {
    LockedPixels l;
    Picture p;
    if (!s.lockReadOnly(l)) return p;
    for (int y = 0; y < l.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(l.pixels + y * l.pitch);
        p.insert(p.end(), row, row + l.width);
    }
    s.unlock();
    return p;
}

// Writes the whole picture through a writable lock. Both lock and unlock must succeed.
void paint(SdlVideoSurface& s, const Picture& p) {
    LockedPixels l;
    ASSERT_TRUE(s.lock(l));
    for (int y = 0; y < l.height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(l.pixels + y * l.pitch);
        for (int x = 0; x < l.width; ++x) row[x] = p[static_cast<std::size_t>(y * l.width + x)];
    }
    ASSERT_TRUE(s.unlock());
}

Picture noise(std::mt19937& rng, int w, int h) {
    Picture p(static_cast<std::size_t>(w * h));
    // Values stay below 0xF000, while the key is 0xF81F, so noise never holds a key pixel by
    // chance.
    for (auto& v : p) v = static_cast<std::uint16_t>(rng() % 0xF000);  // never the key
    return p;
}

SDL_Rect empty() { return SDL_Rect{0, 0, 0, 0}; }

// An empty inner rectangle is always covered. Otherwise its right and bottom edges, both
// exclusive, must lie within those of outer.
bool covers(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.w <= 0 || inner.h <= 0 ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

// Copies into a surface are made again only where they were written over;
// whatever the order of copies, keyed transfers, fills and writes through a
// lock (into the target or into a source), the target holds what a surface
// that copies everything every time would hold, and the changes it reports
// cover every pixel that changed.
TEST(SdlVideoSurface, CopiesMadeAgainKeepThePictureRight) {
    std::mt19937 rng(20261213);
    auto target = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto landscape = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto sheet = SdlVideoSurface::create(kW, kH / 2, platform::kFormat565);
    auto cursor = SdlVideoSurface::create(8, 8, platform::kFormat565);
    // The target's partner in a flip chain: they exchange pictures.
    auto twin = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    ASSERT_TRUE(target && landscape && sheet && cursor && twin);
    Picture land = noise(rng, kW, kH);
    Picture sheetPixels = noise(rng, kW, kH / 2);
    Picture arrow = noise(rng, 8, 8);
    // Key pixels go at (i, 3i mod 8), one per column, for example (1,3), (2,6) and (3,1), so each
    // keyed blit leaves eight holes.
    for (int i = 0; i < 8; ++i) at(arrow, 8, i, (i * 3) % 8) = kKey;
    paint(*landscape, land);
    paint(*sheet, sheetPixels);
    paint(*cursor, arrow);
    ASSERT_TRUE(cursor->setColorKey(kKey));
    // The starting pixels are read from the surfaces, not assumed. takeChanged then discards
    // whatever the set-up reported.
    Picture want = pixelsOf(*target);
    Picture twinWant = pixelsOf(*twin);
    Picture before = want;
    target->takeChanged();

    // Rect holds left, top, right and bottom, built from an SDL_Rect's position and size. The
    // model copies the same block, reading the source at its width fromW.
    auto copy = [&](SdlVideoSurface& from, const Picture& fromPixels, int fromW, const SDL_Rect& src, int x, int y) {
        const Rect s{src.x, src.y, src.x + src.w, src.y + src.h};
        const Rect d{x, y, x + src.w, y + src.h};
        ASSERT_TRUE(target->blt(&d, from, &s, platform::kBltPlain));
        for (int r = 0; r < src.h; ++r) {
            for (int c = 0; c < src.w; ++c) {
                at(want, kW, x + c, y + r) = fromPixels[static_cast<std::size_t>((src.y + r) * fromW + src.x + c)];
            }
        }
    };
    const SDL_Rect wholeLand{0, 0, kW, kH};
    const SDL_Rect sheetPart{8, 4, 16, 12};
    // The random draw picks landscape copies three times in ten and each other step one time in
    // ten. Sources and the target also change between copies.
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (rng() % 10) {
            case 0:
            case 1:
            case 2:  // the landscape again, as every frame draws it
                copy(*landscape, land, kW, wholeLand, 0, 0);
                break;
            case 3:  // a part of a sheet, at one of two places
                // The sheet part lands at x 0 or 40 and y 30, which fits: 40+16 is at most 64, and
                // 30+12 is at most 48.
                copy(*sheet, sheetPixels, kW, sheetPart, (rng() % 2) * 40, 30);
                break;
            case 4: {  // the cursor, keyed
                // x ranges over 0 to 55 and y over 0 to 39, so the 8x8 cursor stays inside.
                const int x = static_cast<int>(rng() % (kW - 8));
                const int y = static_cast<int>(rng() % (kH - 8));
                const Rect d{x, y, x + 8, y + 8};
                ASSERT_TRUE(target->blt(&d, *cursor, nullptr, platform::kBltKeySource));
                for (int r = 0; r < 8; ++r) {
                    for (int c = 0; c < 8; ++c) {
                        if (at(arrow, 8, c, r) != kKey) at(want, kW, x + c, y + r) = at(arrow, 8, c, r);
                    }
                }
                break;
            }
            case 5: {  // a fill
                const int x = static_cast<int>(rng() % (kW - 10));
                const int y = static_cast<int>(rng() % (kH - 6));
                const Rect d{x, y, x + 10, y + 6};
                ASSERT_TRUE(target->colorFill(&d, 0x1234));
                for (int r = 0; r < 6; ++r) {
                    for (int c = 0; c < 10; ++c) at(want, kW, x + c, y + r) = 0x1234;
                }
                break;
            }
            case 6:  // a source changes now and then
                // Sheet changes fall inside sheetPart, the block that the sheet copies read. A
                // copy made again after such a change must notice it.
                if (rng() % 4 == 0) {
                    at(land, kW, static_cast<int>(rng() % kW), static_cast<int>(rng() % kH)) ^= 0x0F0F;
                    paint(*landscape, land);
                } else if (rng() % 3 == 0) {
                    at(sheetPixels, kW, 8 + static_cast<int>(rng() % 16), 4 + static_cast<int>(rng() % 12)) ^= 0x00F0;
                    paint(*sheet, sheetPixels);
                }
                break;
            case 7:  // written through a lock now and then
                if (rng() % 5 == 0) {
                    // The target's pixels become exactly what was painted, so the model takes the
                    // whole read-back picture.
                    Picture p = pixelsOf(*target);
                    at(p, kW, static_cast<int>(rng() % kW), static_cast<int>(rng() % kH)) = 0x0042;
                    paint(*target, p);
                    want = p;
                }
                break;
            case 8:  // a flip
                // A flip swaps the two pictures, so the models swap too. The twin must then hold
                // what the target held.
                ASSERT_TRUE(target->exchangePixels(*twin));
                std::swap(want, twinWant);
                ASSERT_EQ(pixelsOf(*twin), twinWant);
                break;
            case 9: {  // the picture shown before, copied back in part
                const Picture shown = twinWant;
                // A 30x20 block of the twin lands at x 0 or 20 and y 10, so it reaches at most
                // x=50 and y=30.
                copy(*twin, shown, kW, SDL_Rect{4, 6, 30, 20}, static_cast<int>(rng() % 2) * 20, 10);
                break;
            }
        }
        const Picture got = pixelsOf(*target);
        ASSERT_EQ(got, want);
        // takeChanged reports the changes since the last call, so each step checks only its own
        // change.
        const SDL_Rect changed = target->takeChanged();
        SDL_Rect differs = empty();
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (at(before, kW, x, y) == at(want, kW, x, y)) continue;
                const SDL_Rect pixel{x, y, 1, 1};
                // A width of 0 means no differing pixel has been found yet, so the first one
                // starts the bounding box.
                if (differs.w == 0) {
                    differs = pixel;
                } else {
                    const SDL_Rect was = differs;
                    SDL_UnionRect(&was, &pixel, &differs);
                }
            }
        }
        ASSERT_TRUE(covers(changed, differs)) << "changed " << changed.x << "," << changed.y << " " << changed.w << "x"
                                              << changed.h;
        before = want;
    }
}

// Pictures are exchanged only between surfaces alike and unlocked.
TEST(SdlVideoSurface, PixelsAreExchangedOnlyWithALikeUnlockedSurface) {
    auto front = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto back = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto smaller = SdlVideoSurface::create(kW, kH - 1, platform::kFormat565);
    ASSERT_TRUE(front && back && smaller);
    std::mt19937 rng(7);
    const Picture shown = noise(rng, kW, kH);
    const Picture drawn = noise(rng, kW, kH);
    paint(*front, shown);
    paint(*back, drawn);
    // A surface one row shorter is refused, and so is a surface that is locked. Neither refusal
    // may change front.
    EXPECT_FALSE(front->exchangePixels(*smaller));
    LockedPixels l;
    ASSERT_TRUE(back->lock(l));
    EXPECT_FALSE(front->exchangePixels(*back));
    ASSERT_TRUE(back->unlock());
    EXPECT_EQ(pixelsOf(*front), shown);
    ASSERT_TRUE(front->exchangePixels(*back));
    EXPECT_EQ(pixelsOf(*front), drawn);
    EXPECT_EQ(pixelsOf(*back), shown);
}

// The landscape copied again over an untouched target writes nothing, and
// over a target the cursor was drawn on only the cursor's place.
TEST(SdlVideoSurface, ACopyMadeAgainReportsOnlyWhatItRedid) {
    auto target = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto landscape = SdlVideoSurface::create(kW, kH, platform::kFormat565);
    auto cursor = SdlVideoSurface::create(8, 8, platform::kFormat565);
    ASSERT_TRUE(target && landscape && cursor);
    ASSERT_TRUE(cursor->setColorKey(kKey));
    // The landscape is never painted here, so it is copied with whatever pixels create left. A
    // copy of it made again over an unchanged target must report an empty change.
    ASSERT_TRUE(target->blt(nullptr, *landscape, nullptr, platform::kBltPlain));
    target->takeChanged();
    ASSERT_TRUE(target->blt(nullptr, *landscape, nullptr, platform::kBltPlain));
    SDL_Rect changed = target->takeChanged();
    EXPECT_TRUE(changed.w <= 0 || changed.h <= 0);
    // The cursor covers (20,10) to (28,18). The next landscape copy must report exactly this 8x8
    // block and nothing else.
    const Rect at{20, 10, 28, 18};
    ASSERT_TRUE(target->blt(&at, *cursor, nullptr, platform::kBltKeySource));
    ASSERT_TRUE(target->blt(nullptr, *landscape, nullptr, platform::kBltPlain));
    changed = target->takeChanged();
    EXPECT_EQ(changed.x, 20);
    EXPECT_EQ(changed.y, 10);
    EXPECT_EQ(changed.w, 8);
    EXPECT_EQ(changed.h, 8);
}

}  // namespace
