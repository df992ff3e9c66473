#include "platform/sdl/changed_areas.h"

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

// Pixels in a row that must stay the same between two changes for them to
// be sent apart: fewer would cost more requests than pixels saved.
constexpr int kGapPixels = 32;

struct Span {
    int first = 0;  // the first changed pixel
    int end = 0;    // one past the last
};

// The spans of differing pixels in two rows of n pixels, split wherever more
// than gapBytes bytes in a row are the same.
void rowSpans(const std::uint8_t* a, const std::uint8_t* b, int n, int bytesPerPixel, std::vector<Span>& out) {
    const std::size_t bytes = static_cast<std::size_t>(n) * static_cast<std::size_t>(bytesPerPixel);
    const std::size_t gapBytes = static_cast<std::size_t>(kGapPixels) * static_cast<std::size_t>(bytesPerPixel);
    const auto pixel = [bytesPerPixel](std::size_t byte) {
        return static_cast<int>(byte / static_cast<std::size_t>(bytesPerPixel));
    };
    std::size_t pos = 0;
    for (;;) {
        while (pos + 8 <= bytes && word(a + pos) == word(b + pos)) pos += 8;
        while (pos < bytes && a[pos] == b[pos]) ++pos;
        if (pos >= bytes) return;
        const std::size_t start = pos;
        std::size_t last = pos;  // the last differing byte so far
        ++pos;
        while (pos < bytes && pos - last <= gapBytes) {
            if (pos + 8 <= bytes && word(a + pos) == word(b + pos)) {
                pos += 8;
            } else {
                if (a[pos] != b[pos]) last = pos;
                ++pos;
            }
        }
        out.push_back(Span{pixel(start), pixel(last) + 1});
    }
}

// A band's changes so far: column spans, each with its first and last row,
// kept apart while more than the gap lies between them.
struct BandPart {
    Span columns;
    int firstRow = 0;
    int endRow = 0;
};

void addToBand(std::vector<BandPart>& parts, const Span& span, int row) {
    BandPart joined{span, row, row + 1};
    // Every part the span reaches (or nearly) becomes one with it.
    std::size_t keep = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const BandPart& p = parts[i];
        if (p.columns.first <= joined.columns.end + kGapPixels && joined.columns.first <= p.columns.end + kGapPixels) {
            joined.columns.first = std::min(joined.columns.first, p.columns.first);
            joined.columns.end = std::max(joined.columns.end, p.columns.end);
            joined.firstRow = std::min(joined.firstRow, p.firstRow);
            joined.endRow = std::max(joined.endRow, p.endRow);
        } else {
            parts[keep++] = p;
        }
    }
    parts.resize(keep);
    parts.push_back(joined);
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
    std::vector<Span> spans;
    std::vector<BandPart> parts;
    std::vector<PixelArea> open;  // areas that reach the band's top and may grow down into it
    std::vector<PixelArea> next;
    std::vector<bool> grown;  // which open areas took in a part of this band
    for (int top = 0; top < height; top += kBandRows) {
        const int bottom = std::min(height, top + kBandRows);
        parts.clear();
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* a = now + static_cast<std::ptrdiff_t>(y) * nowPitch;
            const std::uint8_t* b = before + static_cast<std::ptrdiff_t>(y) * beforePitch;
            if (std::memcmp(a, b, rowBytes) == 0) continue;
            spans.clear();
            rowSpans(a, b, width, bytesPerPixel, spans);
            for (const Span& span : spans) addToBand(parts, span, y);
        }
        // An open area takes in at most one part of this band that continues it.
        next.clear();
        grown.assign(open.size(), false);
        for (const BandPart& p : parts) {
            const PixelArea band{p.columns.first, p.firstRow, p.columns.end - p.columns.first, p.endRow - p.firstRow};
            bool joined = false;
            for (std::size_t i = 0; i < open.size() && !joined; ++i) {
                PixelArea& upper = open[i];
                if (grown[i] || !worthJoining(upper, band)) continue;
                const int right = std::max(upper.x + upper.w, band.x + band.w);
                upper.x = std::min(upper.x, band.x);
                upper.w = right - upper.x;
                upper.h += band.h;
                grown[i] = true;
                joined = true;
            }
            if (!joined) next.push_back(band);
        }
        for (std::size_t i = 0; i < open.size(); ++i) (grown[i] ? next : areas).push_back(open[i]);
        open.swap(next);
    }
    areas.insert(areas.end(), open.begin(), open.end());
    return areas;
}

}  // namespace platform
