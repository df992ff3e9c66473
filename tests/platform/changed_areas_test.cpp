#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/changed_areas.h"

using platform::changedAreas;
using platform::PixelArea;

namespace {

// Two pictures of 16-bit pixels with padded rows, as surfaces have them.
struct PicturePair {
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kPitch = kWidth * 2 + 64;
    std::vector<std::uint8_t> now = std::vector<std::uint8_t>(kPitch * kHeight, 0x33);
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
        long mostCovered;
    } cases[] = {
        {"nothing", {}, 0},
        {"first pixel", {{0, 0, 1, 1}}, 1},
        {"last pixel", {{639, 479, 1, 1}}, 1},
        {"a figure across two bands", {{300, 10, 40, 30}}, 40 * 30},
        {"figures far apart stay apart", {{10, 100, 32, 32}, {600, 300, 32, 32}}, 3 * 32 * 32},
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
        EXPECT_LE(coveredPixels(areas), c.mostCovered) << c.what;
        for (const PixelArea& a : areas) {
            EXPECT_GE(a.x, 0) << c.what;
            EXPECT_GE(a.y, 0) << c.what;
            EXPECT_LE(a.x + a.w, PicturePair::kWidth) << c.what;
            EXPECT_LE(a.y + a.h, PicturePair::kHeight) << c.what;
        }
    }
}

TEST(ChangedAreas, ThePaddingBehindTheRowsIsNoChange) {
    PicturePair p;
    p.now[PicturePair::kWidth * 2 + 5] ^= 0xFF;
    EXPECT_TRUE(p.areas().empty());
}

TEST(ChangedAreas, WidePixelsAreCoveredWhole) {
    // A change in the last byte of a 32-bit pixel still names that pixel.
    std::vector<std::uint8_t> before(100 * 4 * 3, 0);
    std::vector<std::uint8_t> now = before;
    now[static_cast<std::size_t>(100 * 4 + 37 * 4 + 3)] = 1;
    const auto areas = changedAreas(now.data(), 400, before.data(), 400, 100, 3, 4);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].x, 37);
    EXPECT_EQ(areas[0].y, 1);
    EXPECT_EQ(areas[0].w, 1);
    EXPECT_EQ(areas[0].h, 1);
}

}  // namespace
