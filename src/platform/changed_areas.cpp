#include "platform/changed_areas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// Rows per band: small enough that a figure's band covers little else, large
// enough that a frame full of figures is a few dozen rectangles.
constexpr int kBandRows = 16;

std::uint64_t word(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The first and one past the last differing pixel of two rows of n pixels
// that are known to differ.
void changedSpan(const std::uint8_t* a, const std::uint8_t* b, int n, int bytesPerPixel, int& first, int& end) {
    const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(bytesPerPixel);
    std::size_t lo = 0;
    while (lo + 8 <= bytes && word(a + lo) == word(b + lo)) lo += 8;
    while (lo < bytes && a[lo] == b[lo]) ++lo;
    std::size_t hi = bytes;
    while (hi >= lo + 8 && word(a + hi - 8) == word(b + hi - 8)) hi -= 8;
    while (hi > lo && a[hi - 1] == b[hi - 1]) --hi;
    first = static_cast<int>(lo / static_cast<std::size_t>(bytesPerPixel));
    end = static_cast<int>((hi + static_cast<std::size_t>(bytesPerPixel) - 1) / static_cast<std::size_t>(bytesPerPixel));
}

// Joining two areas is worth it when the joined one is not much larger than
// both: every rectangle sent costs the desktop a request of its own.
bool worthJoining(const PixelArea& upper, const PixelArea& lower) {
    if (upper.y + upper.h != lower.y) return false;
    const int left = std::min(upper.x, lower.x);
    const int right = std::max(upper.x + upper.w, lower.x + lower.w);
    const long joined = static_cast<long>(right - left) * (upper.h + lower.h);
    const long apart = static_cast<long>(upper.w) * upper.h + static_cast<long>(lower.w) * lower.h;
    return joined <= apart + apart / 4 + 64 * (upper.h + lower.h);
}

}  // namespace

std::vector<PixelArea> changedAreas(const std::uint8_t* now, int nowPitch, const std::uint8_t* before,
                                    int beforePitch, int width, int height, int bytesPerPixel) {
    std::vector<PixelArea> areas;
    if (!now || !before || width <= 0 || height <= 0 || bytesPerPixel <= 0) return areas;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(height, top + kBandRows);
        int first = width;
        int end = 0;
        int firstRow = -1;
        int endRow = -1;
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* a = now + static_cast<std::ptrdiff_t>(y) * nowPitch;
            const std::uint8_t* b = before + static_cast<std::ptrdiff_t>(y) * beforePitch;
            if (std::memcmp(a, b, rowBytes) == 0) continue;
            int rowFirst = 0;
            int rowEnd = 0;
            changedSpan(a, b, width, bytesPerPixel, rowFirst, rowEnd);
            first = std::min(first, rowFirst);
            end = std::max(end, rowEnd);
            if (firstRow < 0) firstRow = y;
            endRow = y + 1;
        }
        if (firstRow < 0) continue;
        const PixelArea band{first, firstRow, end - first, endRow - firstRow};
        if (!areas.empty() && worthJoining(areas.back(), band)) {
            PixelArea& last = areas.back();
            const int right = std::max(last.x + last.w, band.x + band.w);
            last.x = std::min(last.x, band.x);
            last.w = right - last.x;
            last.h += band.h;
        } else {
            areas.push_back(band);
        }
    }
    return areas;
}

}  // namespace platform
