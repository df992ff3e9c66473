#pragma once

#include "platform/messages.h"

namespace platform {
class VideoSurface;
class VideoDevice;
}  // namespace platform

// Where the last crosshair was drawn: the target, its device and the clip
// rectangle, so that the picture of that frame can be kept for the highscore
// curtain.
struct CursorCapture {
    void record(platform::VideoSurface* target, platform::VideoDevice* device, const platform::Rect* clip);
    void forget();
    // Forgets a target that is no longer backBuffer: the back buffer it was
    // has been replaced since (a minimised window, a new display).
    void forgetUnlessOn(const platform::VideoSurface* backBuffer);
    bool isRecorded() const { return captureTarget != nullptr && captureDevice != nullptr; }

    platform::VideoSurface* captureTarget = nullptr;
    platform::VideoDevice* captureDevice = nullptr;
    platform::Rect captureRect;
};
