#pragma once

#include <memory>

#include "platform/video_system.h"

namespace platform {

// The SDL video system, with one change for the browser: showing a picture
// (a flip, or a transfer onto the visible surface) hands control to the page,
// which is the only time it puts the canvas on the screen. Without that the
// loading screen, drawn between the loading steps, would never be seen.
//
// The time spent handing control to the page is counted (yieldedMs), so that
// a frame's own work can be told apart from the browser's.
class WebVideoSystem final : public VideoSystem {
public:
    explicit WebVideoSystem(VideoSystem& inner) : inner_(inner) {}

    Availability availability() const override { return inner_.availability(); }
    std::unique_ptr<VideoDevice> createDevice() override;

    static double yieldedMs();

private:
    VideoSystem& inner_;
};

}  // namespace platform
