#pragma once

#include <SDL.h>

#include <memory>

#include "platform/sdl/sdl_video_device.h"
#include "platform/video_system.h"

namespace platform {

// SDL's video as the game's video library: there when SDL is recent enough
// and has a video driver built in (the one SDL_VIDEODRIVER names, if set). The display opens with the first device,
// so that the game's objects can exist before the program has checked its
// command line and its display; a display that does not open then gives no
// device. Devices work in 16-bit 5-6-5, the game's format.
class SdlVideoSystem : public VideoSystem {
public:
    // windowLookup finds the SDL window behind one of the game's window handles.
    explicit SdlVideoSystem(SdlWindowLookup windowLookup);
    ~SdlVideoSystem() override;
    SdlVideoSystem(const SdlVideoSystem&) = delete;
    SdlVideoSystem& operator=(const SdlVideoSystem&) = delete;

    Availability availability() const override;
    std::unique_ptr<VideoDevice> createDevice() override;

    // The hints a windowed game wants from SDL; harmless to set twice.
    static void setWindowedGameHints();

private:
    SdlWindowLookup lookup_;
    bool started_ = false;
};

}  // namespace platform
