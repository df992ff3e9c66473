#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video_system.h"

namespace platform {

struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfaceHandle = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;

// An off-screen surface in memory. Transfers are SDL's blitters, but for plain
// copies and fills within one format, which are row copies that keep the
// frame in the processor's cache (sdl_plain_transfers.h). Keyed copies of
// large parts of this surface go through a second, run-length encoded copy of
// the pixels, which SDL blits several times faster; locking that copy would
// unpack it, so every lock works on the plain pixels and a write marks the
// encoded copy stale. A read-only lock leaves it alone, which keeps hit tests
// cheap. Small keyed parts (a glyph, a figure's frame) are drawn from the
// plain pixels with the key: SDL walks an encoded copy from its top whatever
// part it draws. A plain copy made again from an unchanged source to the same
// place redoes only what was written over since.
class SdlVideoSurface : public VideoSurface {
public:
    // Null when SDL cannot make the surface.
    static std::unique_ptr<SdlVideoSurface> create(std::int32_t width, std::int32_t height,
                                                   const PixelFormat& format);

    std::int32_t width() const override { return plain_->w; }
    std::int32_t height() const override { return plain_->h; }
    PixelFormat pixelFormat() const override { return format_; }
    bool lock(LockedPixels& out) override;
    bool lockReadOnly(LockedPixels& out) override;
    bool unlock() override;
    bool setColorKey(std::uint32_t key) override;
    bool blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect,
             std::uint32_t flags) override;
    bool colorFill(const Rect* destRect, std::uint32_t color) override;
    VideoSurface* attachedBackBuffer() override { return nullptr; }
    bool flip() override { return false; }
    bool setClipper(VideoClipper*) override { return false; }

    // Exchanges the pixels with another surface of the same size and format,
    // as a flip exchanges a front and a back buffer, without copying them;
    // false (and nothing exchanged) when they differ or either is locked.
    bool exchangePixels(SdlVideoSurface& other);

    SDL_Surface* sdlSurface() const { return plain_.get(); }
    bool isLocked() const { return locked_; }
    // Where the pixels may have changed since the last call (the whole
    // surface the first time), in surface coordinates; empty when nowhere.
    SDL_Rect takeChanged();

private:
    struct FreeDeleter {
        void operator()(void* p) const;
    };
    using PixelMemory = std::unique_ptr<void, FreeDeleter>;

    SdlVideoSurface(PixelMemory memory, SdlSurfaceHandle plain, const PixelFormat& format);
    SDL_Surface* keyedCopy();
    SDL_Surface* keyedPlain();
    // The pixels in area (clipped to the surface) were written.
    void written(const SDL_Rect& area);
    // A plain copy out of from that puts back only what was written over
    // since the same copy was last made; false when there was none.
    bool copyAgain(SdlVideoSurface& from, const SDL_Rect& src, const SDL_Rect& dst);
    bool plainCopy(SdlVideoSurface& from, const SDL_Rect& src, const SDL_Rect& dst);
    bool fillLock(LockedPixels& out);

    PixelMemory memory_;  // the plain surface's pixels
    SdlSurfaceHandle plain_;
    SdlSurfaceHandle keyed_;       // a run-length encoded copy, for drawing most of the picture
    SdlSurfaceHandle keyedPlain_;  // the plain pixels with the key, for drawing a small part
    PixelFormat format_;
    std::uint32_t key_ = 0;
    bool hasKey_ = false;
    bool keyedStale_ = true;
    bool locked_ = false;
    bool lockedForWrite_ = false;
    // Each change of any surface's pixels gets a number no change had
    // before: equal versions of a source mean the same pixels.
    std::uint64_t version_;
    // Places that hold a plain copy of a source's pixels, and the part of
    // each written over since, so a copy made again of an unchanged source
    // only redoes what was written over (a still screen costs nothing).
    struct Copy {
        std::uint64_t sourceVersion = 0;
        SDL_Rect source{0, 0, 0, 0};
        SDL_Rect dest{0, 0, 0, 0};
        SDL_Rect spoilt{0, 0, 0, 0};
    };
    std::vector<Copy> copies_;
    SDL_Rect changed_;
};

// SDL rectangles from ours; false when the rectangle is empty or inverted.
bool toSdlRect(const Rect& rect, SDL_Rect& out);

}  // namespace platform
