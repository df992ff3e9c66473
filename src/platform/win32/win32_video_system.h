#pragma once

#include "platform/win32/win32_windows.h"
#include <ddraw.h>

#include "platform/video_system.h"
#include "platform/win32/win32_com.h"
#include "platform/win32/win32_library.h"

namespace platform {

// DirectDraw 7 as the game's video library, loaded at run time: missing
// without ddraw.dll, outdated when it lacks DirectDrawCreateEx.
class Win32VideoSystem final : public VideoSystem {
public:
    Win32VideoSystem();
    Availability availability() const override;
    std::unique_ptr<VideoDevice> createDevice() override;
    // Flips from now on without waiting for the display's refresh.
    static void setUnpaced(bool unpaced);

private:
    using CreateFunction = HRESULT(WINAPI*)(GUID*, LPVOID*, REFIID, IUnknown*);
    Library library_;
    CreateFunction create_ = nullptr;
};

// One DirectDraw object, every operation passed through.
class Win32VideoDevice final : public VideoDevice {
public:
    explicit Win32VideoDevice(ComPtr<IDirectDraw7> directDraw) : directDraw_(std::move(directDraw)) {}

    PixelFormat displayFormat() const override;
    bool setCooperativeLevel(WindowHandle window, bool exclusiveFullscreen) override;
    bool setDisplayMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    void restoreDisplayMode() override;
    std::unique_ptr<VideoSurface> createPrimarySurface(std::int32_t backBufferCount) override;
    std::unique_ptr<VideoSurface> createSurface(std::int32_t width, std::int32_t height) override;
    std::unique_ptr<VideoClipper> createClipper() override;
    void clientToScreen(WindowHandle window, std::int32_t& x, std::int32_t& y) override;

private:
    std::unique_ptr<VideoSurface> createFrom(DDSURFACEDESC2& desc);

    ComPtr<IDirectDraw7> directDraw_;
    HWND window_ = nullptr;
};

}  // namespace platform
