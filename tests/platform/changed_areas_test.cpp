/*
 * Tests changedAreas, which compares two pictures and returns rectangles covering the pixels that
 * differ. PicturePair builds two equal 640 by 480 pictures of 16-bit pixels with padded rows. Its
 * change flips one bit in each pixel of a rectangle of now, leaving before alone. The tests check
 * that every changed pixel is covered, that the total covered stays under a bound for each case,
 * and that areas stay inside the picture. Further tests cover random scatter, row padding and
 * 4-byte pixels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/changed_areas.h"

using platform::changedAreas;
using platform::PixelArea;

namespace {

// Two pictures of 16-bit pixels with padded rows, as surfaces have them.
struct PicturePair {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // 1344 bytes a row: 1280 of pixels, then 64 of padding that changedAreas must skip.
    static constexpr int kPitch = kWidth * 2 + 64;
    std::vector<std::uint8_t> now = std::vector<std::uint8_t>(kPitch * kHeight, 0x33);
    // before is declared after now, so it is copied from the filled picture; in the other order it
    // would copy an empty vector.
    std::vector<std::uint8_t> before = now;

    void change(int x, int y, int w, int h) {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) now[static_cast<std::size_t>(row * kPitch + col * 2 + 1)] ^= 0x80;
    }
    std::vector<PixelArea> areas() const {
        return changedAreas(now.data(), kPitch, before.data(), kPitch, kWidth, kHeight, 2);
    }
};

bool covers(const std::vector<PixelArea>& areas, int x, int y) {
    for (const PixelArea& a : areas)
        if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return true;
    return false;
}

// Sums w*h over all areas, so overlapping areas count twice and the bound also limits overlap.
long coveredPixels(const std::vector<PixelArea>& areas) {
    long sum = 0;
    for (const PixelArea& a : areas) sum += static_cast<long>(a.w) * a.h;
    return sum;
}

TEST(ChangedAreas, CoverEveryChangedPixelAndLittleElse) {
    struct Change {
        int x, y, w, h;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;
        // The most pixels all areas together may cover. For two 32 by 32 figures far apart,
        // 3*32*32 = 3072 leaves one figure's worth of slack, while one box from (10,100) to
        // (632,332) would cover 622*232.
        long mostCovered;
    } cases[] = {
        {"nothing", {}, 0},
        {"first pixel", {{0, 0, 1, 1}}, 1},
        {"last pixel", {{639, 479, 1, 1}}, 1},
        {"a figure across two bands", {{300, 10, 40, 30}}, 40 * 30},
        {"figures far apart stay apart", {{10, 100, 32, 32}, {600, 300, 32, 32}}, 3 * 32 * 32},
        {"figures side by side in the same rows stay apart", {{10, 100, 32, 32}, {500, 100, 32, 32}}, 3 * 32 * 32},
        {"figures in a row across the picture", {{20, 200, 30, 40}, {200, 210, 30, 40}, {400, 190, 30, 40},
                                                  {590, 205, 30, 40}}, 6 * 30 * 40},
        {"the clock in one corner, the score in the other", {{8, 4, 90, 16}, {560, 4, 72, 16}}, 2 * 90 * 16},
        {"two figures nearly touching join", {{100, 50, 40, 40}, {150, 50, 40, 40}}, 90 * 40},
        {"a figure and the score line", {{200, 200, 64, 48}, {0, 456, 640, 24}}, 64 * 48 * 2 + 640 * 24},
        {"the whole frame", {{0, 0, 640, 480}}, 640 * 480},
    };
    for (const Case& c : cases) {
        PicturePair p;
        for (const Change& ch : c.changes) p.change(ch.x, ch.y, ch.w, ch.h);
        const std::vector<PixelArea> areas = p.areas();
        for (const Change& ch : c.changes)
            for (int y = ch.y; y < ch.y + ch.h; ++y)
                for (int x = ch.x; x < ch.x + ch.w; ++x) ASSERT_TRUE(covers(areas, x, y)) << c.what << " " << x << "," << y;
        // Any split or merge of areas passes as long as the total stays within the bound.
        EXPECT_LE(coveredPixels(areas), c.mostCovered) << c.what;
        for (const PixelArea& a : areas) {
            EXPECT_GE(a.x, 0) << c.what;
            EXPECT_GE(a.y, 0) << c.what;
            EXPECT_LE(a.x + a.w, PicturePair::kWidth) << c.what;
            EXPECT_LE(a.y + a.h, PicturePair::kHeight) << c.what;
        }
    }
}

// Scattered changes of every size, some close, some far apart: every changed
// pixel is covered, whatever the bands and spans make of them.
TEST(ChangedAreas, ScatteredChangesAreAllCovered) {
    std::uint32_t seed = 7;
    // A fixed linear congruential generator seeded with 7, so every run of the test draws the same
    // rectangles.
    auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        // Drops the lowest eight bits, which repeat with short periods in a generator of this
        // kind.
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    for (int round = 0; round < 40; ++round) {
        PicturePair p;
        const int count = 1 + next(12);
        for (int i = 0; i < count; ++i) {
            const int w = 1 + next(80);
            const int h = 1 + next(60);
            // x is drawn below 640 - w + 1, so the rectangle ends inside the picture; y the same
            // way.
            p.change(next(PicturePair::kWidth - w + 1), next(PicturePair::kHeight - h + 1), w, h);
        }
        const std::vector<PixelArea> areas = p.areas();
        for (int y = 0; y < PicturePair::kHeight; ++y) {
            for (int x = 0; x < PicturePair::kWidth; ++x) {
                const std::size_t at = static_cast<std::size_t>(y * PicturePair::kPitch + x * 2);
                // Compares bytes rather than the drawn rectangles: where two rectangles overlap,
                // the flips cancel, and a pixel changed back need not be covered.
                if (p.now[at] != p.before[at] || p.now[at + 1] != p.before[at + 1]) {
                    ASSERT_TRUE(covers(areas, x, y)) << "round " << round << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(ChangedAreas, ThePaddingBehindTheRowsIsNoChange) {
    PicturePair p;
    // Byte 1285 of row 0 lies in the padding, which runs from byte 1280 to 1343.
    p.now[PicturePair::kWidth * 2 + 5] ^= 0xFF;
    EXPECT_TRUE(p.areas().empty());
}

TEST(ChangedAreas, WidePixelsAreCoveredWhole) {
    // A change in the last byte of a 32-bit pixel still names that pixel.
    std::vector<std::uint8_t> before(100 * 4 * 3, 0);
    std::vector<std::uint8_t> now = before;
    now[static_cast<std::size_t>(100 * 4 + 37 * 4 + 3)] = 1;
    // Pitch 400 is exactly 100 pixels of 4 bytes, so these rows have no padding.
    const auto areas = changedAreas(now.data(), 400, before.data(), 400, 100, 3, 4);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 37);
    EXPECT_EQ(areas[0].y, 1);
    EXPECT_EQ(areas[0].w, 1);
    EXPECT_EQ(areas[0].h, 1);
}

}  // namespace
