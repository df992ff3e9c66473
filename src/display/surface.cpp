/*
 * Keeps a picture as a grid of device surfaces no larger than TileWidth by TileHeight. The vectors
 * tileRects_, tileLocks_ and tiles_ are indexed alike, in row-major order. The loader locks every
 * tile, writes and masks whole rows through walkRow, and unlocks again; walkRow converts
 * blue-green-red bytes into each tile's pixel format, and row calls on unlocked tiles fail.
 * Transparency is a key colour, grey 180 in each layout. Writes can steer real pixels away from
 * the key, and mask rows stamp it into holes. Drawing scales and clips in floats, then blits tile
 * by tile with that key.
 */
#include "display/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "display/plain_surface.h"
#include "platform/game_error.h"

namespace {

constexpr std::uint8_t kKeyGrey = 180;
constexpr std::uint8_t kAvoidGreen = 184;
// Each key is grey 180 in its layout, and each avoid colour is the same grey with green 184. For
// example, to565(180,180,180) is 0xB000|0x5A0|0x16 = 0xB5B6, to555 gives 0x5800|0x2C0|0x16 =
// 0x5AD6, and 0xB4B4B4 holds 180 in each byte.
constexpr std::uint16_t kKey565 = 0xB5B6;
constexpr std::uint16_t kAvoid565 = 0xB5D6;
constexpr std::uint16_t kKey555 = 0x5AD6;
constexpr std::uint16_t kAvoid555 = 0x5AF6;
constexpr std::uint32_t kKeyTrueColour = 0xB4B4B4;
constexpr float kFloatOverlap = 1.1920929e-7f;  // 2^-23

// Shown at most once per run; the text waits for the game to show it.
bool formatReported = false;
// Both are shared by all surfaces: keyFor sets the report at most once per run, and
// takeLayoutReport hands it over and leaves it empty.
std::string layoutReport;

// Layouts are compared by their three colour masks only, not by bit count.
bool isLayout(const platform::PixelFormat& f, const platform::PixelFormat& layout) {
    return f.redMask == layout.redMask && f.greenMask == layout.greenMask && f.blueMask == layout.blueMask;
}

struct FloatBox {
    float x, y, width, height;
};

// Width and height come out zero or negative when the boxes do not meet, and such results fail the
// overlap test. For example, a at 0 with width 10 and b at 4 with width 10 give x 4 and width 6.
bool intersect(const FloatBox& a, const FloatBox& b, FloatBox& out) {
    out.x = std::max(a.x, b.x);
    out.y = std::max(a.y, b.y);
    out.width = std::min(a.x + a.width, b.x + b.width) - out.x;
    out.height = std::min(a.y + a.height, b.y + b.height) - out.y;
    return out.width > kFloatOverlap && out.height > kFloatOverlap;
}

// Each edge rounds on its own; the casts truncate toward zero.
platform::Rect toRect(const FloatBox& b) {
    // For example, x 10.4 with width 20.3 gives left 10 and right 31, because the far edge is
    // summed before rounding.
    return platform::Rect{static_cast<std::int32_t>(b.x + 0.5f), static_cast<std::int32_t>(b.y + 0.5f),
                          static_cast<std::int32_t>(b.x + b.width + 0.5f),
                          static_cast<std::int32_t>(b.y + b.height + 0.5f)};
}

FloatBox toFloatBox(const platform::Rect& r) {
    return FloatBox{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                    static_cast<float>(r.bottom - r.top)};
}

std::uint16_t load16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, sizeof v); }

// Both keep only the top bits of each 8-bit channel: 5 of red and blue, and 5 or 6 of green.
std::uint16_t to555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

std::uint16_t to565(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return static_cast<std::uint16_t>(((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | (b >> 3));
}

enum class Layout16 { Rgb565, Rgb555, Other };

// One tile's span of a row; the pixel loops are split by format so that the
// per-pixel work is only the conversion.
// bgr holds blue, green, red for each pixel, step bytes apart (3, or 4 with
// a fourth byte that is ignored).
void writeSpan(std::uint8_t* px, const std::uint8_t* bgr, std::int32_t n, std::int32_t step, std::uint32_t bits,
               Layout16 layout, bool avoidKey) {
    if (bits == 16) {
        // Tile rows are word aligned.
        auto* words = reinterpret_cast<std::uint16_t*>(px);
        if (layout == Layout16::Rgb565) {
            // A 16-bit pixel that converts to the key is replaced: with avoidKey by the avoid
            // colour, otherwise by the key itself, which leaves it unchanged. Near-greys such as
            // red 183, green 181, blue 182 also land on the 5-6-5 key and are moved.
            const std::uint16_t avoid = avoidKey ? kAvoid565 : kKey565;
            std::int32_t k = 0;
            if (step == 4) {
                // Blocks of a fixed size let the compiler turn this into vector code.
                // A little-endian word of blue, green, red, x is 0xXXRRGGBB.
                constexpr std::int32_t kBlock = 16;
                for (; k + kBlock <= n; k += kBlock) {
                    std::uint32_t p[kBlock];
                    std::memcpy(p, bgr + static_cast<std::ptrdiff_t>(k) * 4, sizeof p);
                    for (std::int32_t j = 0; j < kBlock; ++j) {
                        const std::uint16_t v = to565(p[j] >> 16 & 0xFFu, p[j] >> 8 & 0xFFu, p[j] & 0xFFu);
                        words[k + j] = v == kKey565 ? avoid : v;
                    }
                }
            }
            // Converts the pixels the blocks left over, and every pixel for 3-byte input.
            for (; k < n; ++k) {
                const std::uint8_t* c = bgr + static_cast<std::ptrdiff_t>(k) * step;
                const std::uint16_t v = to565(c[2], c[1], c[0]);
                words[k] = v == kKey565 ? avoid : v;
            }
        } else {
            // Reached only for 5-5-5, since walkRow never writes colours into an unknown 16-bit
            // layout.
            const std::uint16_t avoid = avoidKey ? kAvoid555 : kKey555;
            for (std::int32_t k = 0; k < n; ++k) {
                const std::uint8_t* c = bgr + static_cast<std::ptrdiff_t>(k) * step;
                const std::uint16_t v = to555(c[2], c[1], c[0]);
                words[k] = v == kKey555 ? avoid : v;
            }
        }
        return;
    }
    // At 24 and 32 bits, blue, green and red go into the first three bytes, and the fourth byte of
    // a 32-bit pixel is left as it was. Only an exact 180,180,180 is moved to green 184 here.
    const std::int32_t size = static_cast<std::int32_t>(bits / 8);
    for (std::int32_t k = 0; k < n; ++k, bgr += step, px += size) {
        px[0] = bgr[0];
        px[1] = avoidKey && bgr[0] == kKeyGrey && bgr[1] == kKeyGrey && bgr[2] == kKeyGrey ? kAvoidGreen : bgr[1];
        px[2] = bgr[2];
    }
}

// Whether the layout's key colour is known: 32 and 24 bits, and 16 bits as
// 5-6-5 or 5-5-5.
bool hasKnownKey(const platform::PixelFormat& f) {
    return f.bitCount == 32 || f.bitCount == 24 ||
           (f.bitCount == 16 && (isLayout(f, platform::kFormat565) || isLayout(f, platform::kFormat555)));
}

// Whether pixel x of a row holds the key colour; a 16-bit layout of no
// known kind has none.
bool isKeyPixel(const std::uint8_t* line, std::int32_t x, const platform::PixelFormat& f) {
    if (f.bitCount == 32 || f.bitCount == 24) {
        const std::uint8_t* p = line + static_cast<std::ptrdiff_t>(x) * (f.bitCount / 8);
        return p[0] == kKeyGrey && p[1] == kKeyGrey && p[2] == kKeyGrey;
    }
    if (f.bitCount == 16 && isLayout(f, platform::kFormat565)) {
        return load16(line + static_cast<std::ptrdiff_t>(x) * 2) == kKey565;
    }
    if (f.bitCount == 16 && isLayout(f, platform::kFormat555)) {
        // The top bit of 5-5-5 holds no colour.
        return (load16(line + static_cast<std::ptrdiff_t>(x) * 2) & 0x7FFF) == kKey555;
    }
    return false;
}

void readSpan(const std::uint8_t* line, std::uint8_t* bgr, std::int32_t n, std::uint32_t bits, Layout16 layout,
              bool mirror) {
    const std::int32_t step = static_cast<std::int32_t>(bits / 8);
    for (std::int32_t k = 0; k < n; ++k, bgr += 3) {
        const std::uint8_t* px = line + static_cast<std::ptrdiff_t>(mirror ? n - 1 - k : k) * step;
        // Output is always three bytes per pixel. 16-bit channels come back with their low bits
        // zero, so the 5-6-5 key 0xB5B6 reads back as blue 176, green 180, red 176.
        if (bits == 16) {
            const std::uint16_t v = load16(px);
            bgr[0] = static_cast<std::uint8_t>((v << 3) & 0xFF);
            if (layout == Layout16::Rgb565) {
                bgr[1] = static_cast<std::uint8_t>((v >> 3) & 0xFC);
                bgr[2] = static_cast<std::uint8_t>((v >> 8) & 0xF8);
            } else {
                bgr[1] = static_cast<std::uint8_t>((v >> 2) & 0xF8);
                bgr[2] = static_cast<std::uint8_t>((v >> 7) & 0xF8);
            }
        } else {
            bgr[0] = px[0];
            bgr[1] = px[1];
            bgr[2] = px[2];
        }
    }
}

void maskSpan(std::uint8_t* px, const std::uint8_t* mask, std::int32_t n, std::uint32_t bits, Layout16 layout) {
    const std::int32_t step = static_cast<std::int32_t>(bits / 8);
    for (std::int32_t k = 0; k < n; ++k, px += step) {
        // A zero mask byte keeps the pixel; any other value makes it transparent by writing the
        // key.
        if (mask[k] == 0) continue;
        if (bits == 16) {
            // A layout we cannot encode grey in gets a plain 0 for its holes.
            store16(px, layout == Layout16::Rgb565 ? kKey565 : layout == Layout16::Rgb555 ? kKey555 : 0);
        } else {
            px[0] = px[1] = px[2] = kKeyGrey;
        }
    }
}

}  // namespace

Surface::~Surface() { destroy(); }

bool Surface::create(std::int32_t width, std::int32_t height, platform::VideoDevice* device) {
    // The same size again on the same device keeps the tiles: new tiles hold
    // undefined pixels too, and making them costs fresh memory for nothing
    // (a size header creates the surface that the decoder then creates again).
    if (width == width_ && height == height_ && !tiles_.empty() && (!device || device == device_) &&
        std::none_of(tileLocks_.begin(), tileLocks_.end(), [](const platform::LockedPixels& l) { return l.pixels; })) {
        // Reuse also needs every tile unlocked and either no device or the same device.
        return true;
    }
    destroy();
    // A null device keeps the one given before, so a later create may omit it.
    if (device) device_ = device;
    // A bad size still leaves the surface destroyed and empty.
    if (width < 1 || height < 1 || !device_) return false;
    // For example, a width of 2 * TileWidth + 5 gives three tile columns, the last one 5 pixels
    // wide.
    const std::int32_t cols = width / TileWidth;
    const std::int32_t rows = height / TileHeight;
    const std::int32_t restW = width % TileWidth;
    const std::int32_t restH = height % TileHeight;
    width_ = width;
    height_ = height;
    try {
        const std::int32_t rowCount = rows + (restH > 0 ? 1 : 0);
        const std::int32_t colCount = cols + (restW > 0 ? 1 : 0);
        for (std::int32_t r = 0; r < rowCount; ++r) {
            const std::int32_t th = r < rows ? TileHeight : restH;
            for (std::int32_t c = 0; c < colCount; ++c) {
                const std::int32_t tw = c < cols ? TileWidth : restW;
                tileRects_.push_back(Box{c * TileWidth, r * TileHeight, tw, th});
                tileLocks_.emplace_back();
                tiles_.push_back(createPlainSurface(tw, th, device_));
            }
        }
    } catch (const GameError&) {
        // If the device cannot make one tile, every tile made so far is dropped.
        destroy();
        return false;
    }
    return true;
}

void Surface::destroy() {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Tiles still locked are unlocked first, so none stays locked once it is dropped.
        if (tileLocks_[i].pixels && tiles_[i]) tiles_[i]->unlock();
    }
    tiles_.clear();
    tileLocks_.clear();
    tileRects_.clear();
    width_ = 0;
    height_ = 0;
}

bool Surface::lock() {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        platform::LockedPixels locked;
        if (!tiles_[i]->lock(locked)) {
            // Give back only what this call took: a busy tile belongs to someone else.
            for (std::size_t k = 0; k < i; ++k) {
                tiles_[k]->unlock();
                tileLocks_[k] = platform::LockedPixels{};
            }
            return false;
        }
        // The pointer, pitch and format are kept for the row calls until unlock.
        tileLocks_[i] = locked;
    }
    return true;
}

bool Surface::unlock() {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        // Stops at the first tile that will not unlock; that tile and the later ones keep their
        // recorded locks.
        if (!tiles_[i]->unlock()) return false;
        tileLocks_[i] = platform::LockedPixels{};
    }
    return true;
}

void Surface::walkRow(RowOp op, const std::uint8_t* in, std::int32_t inStep, std::uint8_t* out, std::int32_t y) {
    if (tiles_.empty()) return;
    // Reads and writes record the first tile's format. Mask rows reuse the format recorded last,
    // so on 16-bit tiles a mask stamps the key of the layout the last write or read found.
    if (op != RowOp::Mask) format_ = tileLocks_[0].format;
    const Layout16 layout = isLayout(format_, platform::kFormat565)   ? Layout16::Rgb565
                            : isLayout(format_, platform::kFormat555) ? Layout16::Rgb555
                                                                      : Layout16::Other;

    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Box& tile = tileRects_[i];
        const std::int32_t x0 = std::max(0, tile.x);
        const std::int32_t n = std::min(width_, tile.x + tile.width) - x0;
        // n is the tile's width clipped to width_. top and rowsHit test whether row y passes
        // through the tile, so only the tiles of one tile row are touched.
        const std::int32_t top = std::max(y, tile.y);
        const std::int32_t rowsHit = std::min(y + 1, tile.y + tile.height) - top;
        if (n <= 0 || rowsHit <= 0) continue;
        const platform::LockedPixels& locked = tileLocks_[i];
        // Missing locked pixels, or locked pixels smaller than the tile's place, make the whole
        // row fail.
        if (!locked.pixels) throw GameError();
        const std::int32_t tx = x0 - tile.x;
        const std::int32_t ty = y - tile.y;
        if (tx + n > locked.width || ty >= locked.height) throw GameError();

        const std::uint32_t bits = locked.format.bitCount;
        if (bits != 16 && bits != 24 && bits != 32) throw GameError();
        // An unknown layout gets no colours written or read back; only the mask marks it.
        if (bits == 16 && layout == Layout16::Other && op != RowOp::Mask) continue;
        const std::int32_t bytesPerPixel = static_cast<std::int32_t>(bits / 8);
        std::uint8_t* line = locked.pixels + static_cast<std::ptrdiff_t>(locked.pitch) * ty +
                             static_cast<std::ptrdiff_t>(tx) * bytesPerPixel;
        // first is the x in the row where this tile starts. It indexes the caller's full-width
        // row, which has inStep bytes per pixel for writes, 3 for reads and 1 for masks.
        const std::size_t first = static_cast<std::size_t>(x0);
        if (op == RowOp::Write || op == RowOp::WriteAvoidingKey) {
            writeSpan(line, in + first * static_cast<std::size_t>(inStep), n, inStep, bits, layout,
                      op == RowOp::WriteAvoidingKey);
        } else if (op == RowOp::Read || op == RowOp::ReadMirrored) {
            readSpan(line, out + first * 3, n, bits, layout, op == RowOp::ReadMirrored);
        } else {
            maskSpan(line, in + first, n, bits, layout);
        }
    }
}

bool Surface::writeRow(const std::uint8_t* row, std::int32_t y, bool avoidKey, std::int32_t bytesPerPixel) {
    // row must hold width_ pixels of bytesPerPixel bytes each. A false return may leave the row
    // partly written.
    if (!row || (bytesPerPixel != 3 && bytesPerPixel != 4)) return false;
    try {
        walkRow(avoidKey ? RowOp::WriteAvoidingKey : RowOp::Write, row, bytesPerPixel, nullptr, y);
    } catch (const GameError&) {
        return false;
    }
    return true;
}

bool Surface::readRow(std::uint8_t* row, std::int32_t y, bool mirror) {
    // row receives width_ pixels of three bytes each, in blue, green, red order.
    if (!row) return false;
    try {
        walkRow(mirror ? RowOp::ReadMirrored : RowOp::Read, nullptr, 0, row, y);
    } catch (const GameError&) {
        return false;
    }
    return true;
}

bool Surface::applyMaskRow(const std::uint8_t* mask, std::int32_t y) {
    // mask holds one byte per pixel of the row.
    if (!mask) return false;
    try {
        walkRow(RowOp::Mask, mask, 1, nullptr, y);
    } catch (const GameError&) {
        return false;
    }
    return true;
}

std::string Surface::takeLayoutReport() { return std::exchange(layoutReport, std::string()); }

std::uint32_t Surface::keyFor(const platform::PixelFormat& tileFormat) const {
    // A picture never written row by row has no recorded format; its tiles know theirs.
    const platform::PixelFormat& f = format_.bitCount != 0 ? format_ : tileFormat;
    if (f.bitCount == 32 || f.bitCount == 24) return kKeyTrueColour;
    if (f.bitCount == 16 && isLayout(f, platform::kFormat565)) return kKey565;
    if (f.bitCount == 16 && isLayout(f, platform::kFormat555)) return kKey555;
    // Only a layout the pictures were actually stored in is worth telling the player about.
    if (f.bitCount == 16 && &f == &format_ && !formatReported) {
        char text[64];
        std::snprintf(text, sizeof text, "R: %.8x\nG: %.8x\nB: %.8x\n", f.redMask, f.greenMask, f.blueMask);
        layoutReport = text;
        formatReported = true;
    }
    // Any other layout returns 0, which the caller still sets as the key.
    return 0;
}

bool Surface::draw(platform::VideoSurface* target, const platform::Rect* clip, float x, float y, bool keyed,
                   float scalePercent) const {
    // INT32_MAX as bottom cuts nothing off.
    return drawCut(target, clip, x, y, keyed, scalePercent, INT32_MAX);
}

bool Surface::drawAbove(platform::VideoSurface* target, const platform::Rect* clip, std::int32_t x, std::int32_t y,
                        bool keyed, std::int32_t bottom) const {
    return drawCut(target, clip, static_cast<float>(x), static_cast<float>(y), keyed, 100.0f, bottom);
}

bool Surface::drawCut(platform::VideoSurface* target, const platform::Rect* clip, float x, float y, bool keyed,
                      float scalePercent, std::int32_t bottom) const {
    // Worked case: at 50 percent and x 100, a 200-wide picture is placed 100 pixels wide. A clip
    // ending at 150 leaves 50 of those visible, which in picture pixels is part x 0, width 100.
    const float s = scalePercent * 0.01f;
    if (!target || !clip) return false;
    const FloatBox placed{x, y, static_cast<float>(width_) * s, static_cast<float>(height_) * s};
    FloatBox visible;
    // When nothing falls inside the clip, the draw still counts as a success.
    if (!intersect(placed, toFloatBox(*clip), visible)) return true;
    const FloatBox part{(visible.x - x) / s, (visible.y - y) / s, visible.width / s, visible.height / s};

    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Box& t = tileRects_[i];
        const FloatBox tile{static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.width),
                            static_cast<float>(t.height)};
        FloatBox q;
        // q is the tile's share of the visible part in picture coordinates. sourceBox moves it
        // into the tile, and dest scales it back to the screen.
        if (!intersect(tile, part, q)) continue;
        FloatBox sourceBox{q.x - tile.x, q.y - tile.y, q.width, q.height};
        if (scalePercent < 100.0f) {
            sourceBox.width -= 1.0f;
            sourceBox.height -= 1.0f;
        }
        platform::Rect source = toRect(sourceBox);
        platform::Rect dest = toRect(FloatBox{x + s * q.x, y + s * q.y, s * q.width, s * q.height});
        // A tile that would reach past the clip is left out whole rather than cut.
        if (dest.right - dest.left <= 0 || dest.bottom - dest.top <= 0 || dest.top < 0 || dest.left < 0 ||
            dest.bottom > clip->bottom || dest.right > clip->right || source.right - source.left <= 0 ||
            source.bottom - source.top <= 0) {
            continue;
        }
        // Unscaled rows map one to one: those from bottom on are cut off.
        if (dest.top >= bottom) continue;
        // For example, a tile reaching rows 200 to 264 with bottom 240 keeps only its first 40
        // source rows.
        if (dest.bottom > bottom) {
            source.bottom -= dest.bottom - bottom;
            dest.bottom = bottom;
        }
        platform::VideoSurface& from = *tiles_[i];
        if (keyed) {
            // The key is set on each tile before its blit. It comes from the format the surface
            // was written in, or else from the tile's own format.
            if (!from.setColorKey(keyFor(from.pixelFormat()))) return false;
            // The first failed blit ends the draw with false, and the later tiles stay undrawn.
            if (!target->blt(&dest, from, &source, platform::kBltKeySource)) return false;
        } else if (!target->blt(&dest, from, &source, platform::kBltPlain)) {
            return false;
        }
    }
    return true;
}

bool Surface::drawPart(platform::VideoSurface* target, const platform::Rect* clip, std::int32_t x, std::int32_t y,
                       std::int32_t sourceX, std::int32_t sourceY, std::int32_t partWidth, std::int32_t partHeight,
                       bool keyed) const {
    if (!clip) return false;
    // The part's rectangle on screen, narrowed to the clip, becomes the clip for drawing the whole
    // sheet. The sheet is shifted so that sourceX, sourceY lands on x, y. A 23 by 37 font cell at
    // 52, 80 drawn at 300, 100 puts the sheet at 248, 20, and only 300 to 323 across by 100 to 137
    // down shows.
    platform::Rect cut{x, y, x + partWidth, y + partHeight};
    cut.left = std::max(cut.left, clip->left);
    cut.top = std::max(cut.top, clip->top);
    cut.right = std::min(cut.right, clip->right);
    cut.bottom = std::min(cut.bottom, clip->bottom);
    return draw(target, &cut, static_cast<float>(x - sourceX), static_cast<float>(y - sourceY), keyed, 100.0f);
}

std::int32_t Surface::solidRowsFrom() const {
    // Returns the first row from which every row down to the bottom is opaque across the whole
    // width. It returns height_ when the bottom row already has a key pixel, and when there are no
    // tiles.
    if (tiles_.empty()) return height_;
    // Each tile is locked once (a lock may cost a copy of the tile on some
    // platforms): its own first row from which its rows down to its last are
    // opaque. Tile rows are then joined from the bottom up.
    std::vector<std::int32_t> tileSolidFrom(tiles_.size());
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Box& t = tileRects_[i];
        // Until an opaque run is found, a tile's value is its own bottom edge, meaning no solid
        // rows. A tile that cannot be locked keeps that value.
        std::int32_t from = t.y + t.height;
        platform::LockedPixels locked;
        if (tiles_[i]->lockReadOnly(locked)) {
            const std::int32_t n = std::min(t.width, locked.width);
            const std::int32_t rows = std::min(t.height, locked.height);
            // A tile whose pixels fall short of its place covers nothing, and
            // neither does one of a layout whose key colour is not known: what
            // it leaves out of a blit would show the frame before.
            bool solid = n == t.width && rows == t.height && hasKnownKey(locked.format);
            for (std::int32_t y = rows - 1; solid && y >= 0; --y) {
                const std::uint8_t* line = locked.pixels + static_cast<std::ptrdiff_t>(locked.pitch) * y;
                for (std::int32_t x = 0; solid && x < n; ++x) solid = !isKeyPixel(line, x, locked.format);
                // Rows are scanned upwards, so from ends at the top of the unbroken opaque run
                // that reaches the tile's last row.
                if (solid) from = t.y + y;
            }
            tiles_[i]->unlock();
        }
        tileSolidFrom[i] = from;
    }
    std::int32_t solidFrom = height_;
    while (solidFrom > 0) {
        // The tile row just above what is solid so far, all of it.
        std::int32_t rowTop = -1;
        std::int32_t rowFrom = 0;
        std::int32_t covered = 0;
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            const Box& t = tileRects_[i];
            // Only tiles whose bottom edge meets what is solid so far belong to the next tile row
            // up.
            if (t.y + t.height != solidFrom) continue;
            rowTop = t.y;
            // A tile row is only as solid as its worst tile: tile values 70 and 77 give 77.
            rowFrom = std::max(rowFrom, tileSolidFrom[i]);
            covered += t.width;
        }
        // The walk stops when no tile row ends there or when that tile row does not span the full
        // width.
        if (rowTop < 0 || covered != width_) return solidFrom;
        solidFrom = rowFrom;
        // Only a tile row that is opaque from its top lets the walk go on to the row above.
        if (rowFrom != rowTop) return solidFrom;
    }
    return solidFrom;
}

bool Surface::isOpaqueAt(std::int32_t x, std::int32_t y) const {
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const Box& t = tileRects_[i];
        // Only the tile holding x, y is locked, and a point outside every tile counts as not
        // opaque.
        if (x < t.x || x >= t.x + t.width || y < t.y || y >= t.y + t.height) continue;
        platform::LockedPixels locked;
        if (!tiles_[i]->lockReadOnly(locked)) return false;
        const std::int32_t px = x - t.x;
        const std::int32_t py = y - t.y;
        if (px >= locked.width || py >= locked.height) {
            tiles_[i]->unlock();
            return false;
        }
        const std::uint8_t* line = locked.pixels + static_cast<std::ptrdiff_t>(locked.pitch) * py;
        const bool opaque = !isKeyPixel(line, px, locked.format);
        // A failed unlock reports not opaque, whatever the pixel holds.
        if (!tiles_[i]->unlock()) return false;
        return opaque;
    }
    return false;
}

bool Surface::fillGrey(platform::VideoSurface* target, const platform::Rect* rect) {
    if (!target) return false;
    const platform::PixelFormat f = target->pixelFormat();
    // Shifting each channel mask right by one and masking it again keeps about half of that
    // channel. In 5-6-5, red 0xF800 gives 0x7800, green 0x07E0 gives 0x03E0, and blue 0x001F gives
    // 0x000F.
    const std::uint32_t grey = ((f.redMask >> 1) & f.redMask) | ((f.greenMask >> 1) & f.greenMask) |
                               ((f.blueMask >> 1) & f.blueMask);
    // The fill's own result is not checked; only a null target returns false.
    target->colorFill(rect, grey);
    return true;
}
