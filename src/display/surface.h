#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/video_system.h"

// One picture as a grid of off-screen tiles of at most TileWidth by TileHeight
// pixels in the display's pixel format. Transparency is the key colour grey
// (180, 180, 180) painted into the pixels; opaque pixels of that colour are
// stored as (180, 184, 180). Rows travel as 3 bytes per pixel, blue, green, red.
class Surface {
public:
    static constexpr std::int32_t TileWidth = 640;
    static constexpr std::int32_t TileHeight = 480;

    // Where a tile lies in the picture.
    struct Box {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    Surface() = default;
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool isEmpty() const { return tiles_.empty(); }

    bool create(std::int32_t width, std::int32_t height, platform::VideoDevice* device);
    void destroy();

    bool lock();
    bool unlock();
    // A row of blue, green, red for each pixel; with bytesPerPixel 4 each
    // pixel has a fourth byte, which is ignored.
    bool writeRow(const std::uint8_t* row, std::int32_t y, bool avoidKey, std::int32_t bytesPerPixel = 3);
    bool readRow(std::uint8_t* row, std::int32_t y, bool mirror);
    bool applyMaskRow(const std::uint8_t* mask, std::int32_t y);

    bool draw(platform::VideoSurface* target, const platform::Rect* clip, float x, float y, bool keyed,
              float scalePercent) const;
    // Unscaled at a whole position, leaving out the rows of the target from
    // bottom on (a nearer layer covers them): otherwise exactly draw's pixels.
    bool drawAbove(platform::VideoSurface* target, const platform::Rect* clip, std::int32_t x, std::int32_t y,
                   bool keyed, std::int32_t bottom) const;
    bool drawPart(platform::VideoSurface* target, const platform::Rect* clip, std::int32_t x, std::int32_t y,
                  std::int32_t sourceX, std::int32_t sourceY, std::int32_t partWidth, std::int32_t partHeight,
                  bool keyed) const;
    bool isOpaqueAt(std::int32_t x, std::int32_t y) const;
    // The first row from which every row down to the last is opaque across
    // the whole picture; height() when the last row is not.
    std::int32_t solidRowsFrom() const;

    // The text for the "Farbconf" box: a keyed draw met pictures stored in a
    // 16-bit layout the game has no key colour for. Once per run, from the
    // first such draw; empty when there is nothing (more) to tell. The game
    // shows it in a box before it presents the frame.
    static std::string takeLayoutReport();

    // Clears rect of a single surface to mid grey in its own pixel format.
    static bool fillGrey(platform::VideoSurface* target, const platform::Rect* rect);

    // The tile layout and the format recorded by the last row write or read.
    std::int32_t tileCount() const { return static_cast<std::int32_t>(tiles_.size()); }
    const Box& tileRect(std::int32_t i) const { return tileRects_[static_cast<std::size_t>(i)]; }
    bool isTileLocked(std::int32_t i) const { return tileLocks_[static_cast<std::size_t>(i)].pixels != nullptr; }
    const platform::PixelFormat& recordedFormat() const { return format_; }

private:
    enum class RowOp { Write, WriteAvoidingKey, Read, ReadMirrored, Mask };
    bool drawCut(platform::VideoSurface* target, const platform::Rect* clip, float x, float y, bool keyed,
                 float scalePercent, std::int32_t bottom) const;
    void walkRow(RowOp op, const std::uint8_t* in, std::int32_t inStep, std::uint8_t* out, std::int32_t y);
    std::uint32_t keyFor(const platform::PixelFormat& tileFormat) const;

    platform::VideoDevice* device_ = nullptr;
    std::vector<std::unique_ptr<platform::VideoSurface>> tiles_;
    std::vector<platform::LockedPixels> tileLocks_;
    std::vector<Box> tileRects_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    platform::PixelFormat format_;
};
