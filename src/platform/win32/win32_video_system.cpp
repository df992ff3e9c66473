/*
 * Loads ddraw.dll at run time and builds the game's video device on DirectDraw 7. The constructor
 * looks up DirectDrawCreateEx once, and availability reports Ready only when it was found.
 * createDevice makes an IDirectDraw7 whose device passes display modes, cooperative level,
 * surfaces and clippers through. Both kinds of surface are made by one helper, which can take back
 * a lost full-screen hold using the window kept from setCooperativeLevel.
 */
#include "platform/win32/win32_video_system.h"

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_video_surface.h"

namespace platform {

Win32VideoSystem::Win32VideoSystem() : library_(LoadLibraryA("ddraw.dll")) {
    create_ = libraryFunction<CreateFunction>(library_, "DirectDrawCreateEx");
    if (create_ == nullptr) library_.reset();
}

VideoSystem::Availability Win32VideoSystem::availability() const {
    if (create_ != nullptr) return Availability::Ready;
    return library_ ? Availability::Outdated : Availability::Missing;
}

std::unique_ptr<VideoDevice> Win32VideoSystem::createDevice() {
    if (create_ == nullptr) return nullptr;
    void* object = nullptr;
    // IID_IDirectDraw7 asks for the version-7 interface; the pointer returned carries one
    // reference, handed to the ComPtr.
    if (create_(nullptr, &object, IID_IDirectDraw7, nullptr) != DD_OK || object == nullptr) return nullptr;
    return std::make_unique<Win32VideoDevice>(ComPtr<IDirectDraw7>(static_cast<IDirectDraw7*>(object)));
}

PixelFormat Win32VideoDevice::displayFormat() const {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // A failed query gives the default PixelFormat.
    if (directDraw_->GetDisplayMode(&desc) != DD_OK) return PixelFormat{};
    return pixelFormatOf(desc.ddpfPixelFormat);
}

bool Win32VideoDevice::setCooperativeLevel(WindowHandle window, bool exclusiveFullscreen) {
    // The window is kept even when the call fails, so that createFrom can later take exclusive
    // mode again for it.
    window_ = toHwnd(window);
    // Exclusive and full-screen always go together; otherwise the normal level shares the desktop.
    const DWORD flags = exclusiveFullscreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL;
    return directDraw_->SetCooperativeLevel(window_, flags) == DD_OK;
}

bool Win32VideoDevice::setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    // Zero or negative values are refused before the DWORD casts could turn them into huge ones.
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return false;
    // A refresh rate of 0 lets DirectDraw choose its default.
    return directDraw_->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                       static_cast<DWORD>(bitsPerPixel), 0, 0) == DD_OK;
}

void Win32VideoDevice::restoreDisplayMode() { directDraw_->RestoreDisplayMode(); }

std::unique_ptr<VideoSurface> Win32VideoDevice::createFrom(DDSURFACEDESC2& desc) {
    IDirectDrawSurface7* surface = nullptr;
    HRESULT result = directDraw_->CreateSurface(&desc, &surface, nullptr);
    // Only one retry is made, and the second CreateSurface alone decides the result.
    if (result == DDERR_NOEXCLUSIVEMODE && window_ != nullptr) {
        // The full-screen hold was lost on the way (another program took the
        // screen): take it once more and try again.
        directDraw_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        result = directDraw_->CreateSurface(&desc, &surface, nullptr);
    }
    if (result != DD_OK || surface == nullptr) return nullptr;
    return std::make_unique<Win32VideoSurface>(ComPtr<IDirectDrawSurface7>(surface));
}

std::unique_ptr<VideoSurface> Win32VideoDevice::createPrimarySurface(std::int32_t backBufferCount) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    // With back buffers, the primary becomes a complex flipping chain: 2 gives a front surface
    // with two back buffers behind it, reached through attachedBackBuffer.
    if (backBufferCount > 0) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = static_cast<DWORD>(backBufferCount);
    }
    return createFrom(desc);
}

std::unique_ptr<VideoSurface> Win32VideoDevice::createSurface(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    // An offscreen plain surface of the given size in the display's format.
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    return createFrom(desc);
}

std::unique_ptr<VideoClipper> Win32VideoDevice::createClipper() {
    IDirectDrawClipper* clipper = nullptr;
    if (directDraw_->CreateClipper(0, &clipper, nullptr) != DD_OK || clipper == nullptr) return nullptr;
    return std::make_unique<Win32VideoClipper>(ComPtr<IDirectDrawClipper>(clipper));
}

// Turns a point in the window's client area into screen coordinates, written back in place.
void Win32VideoDevice::clientToScreen(WindowHandle window, std::int32_t& x, std::int32_t& y) {
    POINT p{x, y};
    ClientToScreen(toHwnd(window), &p);
    x = p.x;
    y = p.y;
}

}  // namespace platform
