/*
 * Puts the game's VideoSurface and VideoClipper on DirectDraw. Each Win32VideoSurface owns one
 * IDirectDrawSurface7, reads its size and pixel format once on construction, and passes locks,
 * blits, fills, color keys and flips to DirectDraw, reporting true only on DD_OK. Blits and
 * clippers accept only objects of this platform, found by dynamic_cast. The front surface of a
 * flip chain fetches its back buffer once and keeps it. One unpaced flag, common to all surfaces,
 * thins out flips during fast replay.
 */
#include "platform/win32/win32_video_surface.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_video_system.h"

namespace platform {
namespace {

// The edges are copied in the same order; no width or height is computed.
RECT toRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

PixelFormat pixelFormatOf(const DDPIXELFORMAT& format) {
    PixelFormat result;
    result.bitCount = format.dwRGBBitCount;
    result.redMask = format.dwRBitMask;
    result.greenMask = format.dwGBitMask;
    result.blueMask = format.dwBBitMask;
    return result;
}

bool Win32VideoClipper::setWindow(WindowHandle window) { return clipper_->SetHWnd(0, toHwnd(window)) == DD_OK; }

Win32VideoSurface::Win32VideoSurface(ComPtr<IDirectDrawSurface7> surface) : surface_(std::move(surface)) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // If the description cannot be read, the size stays 0 by 0 and the format stays the default.
    if (surface_->GetSurfaceDesc(&desc) == DD_OK) {
        width_ = static_cast<std::int32_t>(desc.dwWidth);
        height_ = static_cast<std::int32_t>(desc.dwHeight);
        format_ = pixelFormatOf(desc.ddpfPixelFormat);
    }
}

bool Win32VideoSurface::lockWith(DWORD flags, LockedPixels& out) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // The whole surface is locked, and DDLOCK_WAIT waits while the surface is busy instead of
    // failing. Rows are pitch bytes apart, which can be more than width times the bytes per pixel.
    if (surface_->Lock(nullptr, &desc, flags | DDLOCK_WAIT | DDLOCK_SURFACEMEMORYPTR, nullptr) != DD_OK) return false;
    out.pixels = static_cast<std::uint8_t*>(desc.lpSurface);
    out.pitch = static_cast<std::int32_t>(desc.lPitch);
    out.width = static_cast<std::int32_t>(desc.dwWidth);
    out.height = static_cast<std::int32_t>(desc.dwHeight);
    out.format = pixelFormatOf(desc.ddpfPixelFormat);
    return true;
}

bool Win32VideoSurface::lock(LockedPixels& out) { return lockWith(0, out); }
bool Win32VideoSurface::lockReadOnly(LockedPixels& out) { return lockWith(DDLOCK_READONLY, out); }
bool Win32VideoSurface::unlock() { return surface_->Unlock(nullptr) == DD_OK; }

bool Win32VideoSurface::setColorKey(std::uint32_t key) {
    // The same value is both ends of the key range, so exactly one colour is left out when a blit
    // asks for the source key.
    DDCOLORKEY colorKey{key, key};
    return surface_->SetColorKey(DDCKEY_SRCBLT, &colorKey) == DD_OK;
}

bool Win32VideoSurface::blt(const Rect* destRect, VideoSurface& source, const Rect* sourceRect,
                            std::uint32_t flags) {
    auto* from = dynamic_cast<Win32VideoSurface*>(&source);
    // A surface of another platform has no DirectDraw surface to blit from, so the call fails.
    if (from == nullptr) return false;
    RECT dest{};
    RECT src{};
    // A null rectangle stays null below, which means the whole surface.
    if (destRect) dest = toRect(*destRect);
    if (sourceRect) src = toRect(*sourceRect);
    DWORD bltFlags = DDBLT_WAIT;
    if (flags & kBltKeySource) bltFlags |= DDBLT_KEYSRC;
    return surface_->Blt(destRect ? &dest : nullptr, from->surface_.get(), sourceRect ? &src : nullptr, bltFlags,
                         nullptr) == DD_OK;
}

bool Win32VideoSurface::colorFill(const Rect* destRect, std::uint32_t color) {
    RECT dest{};
    if (destRect) dest = toRect(*destRect);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = color;
    // A fill is a blit with no source; the colour, in the surface's own format, goes through
    // DDBLTFX.
    return surface_->Blt(destRect ? &dest : nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) == DD_OK;
}

VideoSurface* Win32VideoSurface::attachedBackBuffer() {
    if (backBuffer_) return backBuffer_.get();
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* attached = nullptr;
    // GetAttachedSurface adds a reference, which the ComPtr then owns, so the back buffer is
    // released with its wrapper.
    if (surface_->GetAttachedSurface(&caps, &attached) != DD_OK || attached == nullptr) return nullptr;
    // The wrapper is cached, so every later call returns the same pointer, valid for as long as
    // this front surface lives.
    backBuffer_ = std::make_unique<Win32VideoSurface>(ComPtr<IDirectDrawSurface7>(attached));
    return backBuffer_.get();
}

namespace {

// A function-local static: it can be set before any surface exists, and every surface reads the
// same flag.
bool& unpacedFlag() {
    static bool unpaced = false;
    return unpaced;
}

}  // namespace

void Win32VideoSystem::setUnpaced(bool unpaced) { unpacedFlag() = unpaced; }

// Unpaced (a recording replayed as fast as it goes), a flip that comes sooner
// than a display refresh after the last one shown would show nobody anything:
// it is left out, as the SDL presenter leaves out such frames. Every frame is
// drawn whole into the back buffer, so the next one shown is as it would be.
bool Win32VideoSurface::flip() {
    if (unpacedFlag()) {
        LARGE_INTEGER now{};
        LARGE_INTEGER frequency{};
        QueryPerformanceCounter(&now);
        QueryPerformanceFrequency(&frequency);
        // A flip that comes too soon is reported as done without flipping. At 60 a second and a
        // counter frequency of 10,000,000, a flip less than 166,666 ticks after the last one shown
        // is skipped.
        if (lastFlip_ != 0 && now.QuadPart - lastFlip_ < frequency.QuadPart / kUnpacedFlipsPerSecond) return true;
        lastFlip_ = now.QuadPart;
    }
    // While unpaced, DDFLIP_NOVSYNC flips at once instead of waiting for the display's vertical
    // blank.
    return surface_->Flip(nullptr, DDFLIP_WAIT | (unpacedFlag() ? DDFLIP_NOVSYNC : 0)) == DD_OK;
}

bool Win32VideoSurface::setClipper(VideoClipper* clipper) {
    auto* own = dynamic_cast<Win32VideoClipper*>(clipper);
    // Null takes any clipper off; a clipper of another platform is refused.
    if (clipper != nullptr && own == nullptr) return false;
    return surface_->SetClipper(own ? own->get() : nullptr) == DD_OK;
}

}  // namespace platform
