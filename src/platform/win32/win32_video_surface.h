#pragma once

#include "platform/win32/win32_windows.h"
#include <ddraw.h>

#include <memory>

#include "platform/video_system.h"
#include "platform/win32/win32_com.h"

namespace platform {

// The game's pixel format of a DirectDraw one: 16-bit words by their masks,
// 24 and 32 bits as the bytes blue, green, red in memory.
PixelFormat pixelFormatOf(const DDPIXELFORMAT& format);

class Win32VideoClipper final : public VideoClipper {
public:
    explicit Win32VideoClipper(ComPtr<IDirectDrawClipper> clipper) : clipper_(std::move(clipper)) {}
    bool setWindow(WindowHandle window) override;
    IDirectDrawClipper* get() const { return clipper_.get(); }

private:
    ComPtr<IDirectDrawClipper> clipper_;
};

// One DirectDraw surface, every operation passed through.
class Win32VideoSurface final : public VideoSurface {
public:
    explicit Win32VideoSurface(ComPtr<IDirectDrawSurface7> surface);

    std::int32_t width() const override { return width_; }
    std::int32_t height() const override { return height_; }
    PixelFormat pixelFormat() const override { return format_; }
    bool lock(LockedPixels& out) override;
    bool lockReadOnly(LockedPixels& out) override;
    bool unlock() override;
    bool setColorKey(std::uint32_t key) override;
    bool blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect, std::uint32_t flags) override;
    bool colorFill(const Rect* destRect, std::uint32_t color) override;
    VideoSurface* attachedBackBuffer() override;
    bool flip() override;
    bool setClipper(VideoClipper* clipper) override;

private:
    bool lockWith(DWORD flags, LockedPixels& out);

    // At most this many flips a second are shown while unpaced.
    static constexpr long long kUnpacedFlipsPerSecond = 60;

    ComPtr<IDirectDrawSurface7> surface_;
    std::unique_ptr<Win32VideoSurface> backBuffer_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    PixelFormat format_;
    long long lastFlip_ = 0;  // performance counter at the last flip shown while unpaced
};

}  // namespace platform
