/*
 * Records and clears where the crosshair was last drawn, so that frame's picture can later be
 * copied.
 */
#include "shell/cursor_capture.h"

void CursorCapture::record(platform::VideoSurface* target, platform::VideoDevice* device,
                           const platform::Rect* clip) {
    captureTarget = target;
    captureDevice = device;
    // A null clip leaves the earlier rectangle in place.
    if (clip != nullptr) captureRect = *clip;
}

void CursorCapture::forget() {
    captureTarget = nullptr;
    captureDevice = nullptr;
}

void CursorCapture::forgetUnlessOn(const platform::VideoSurface* backBuffer) {
    if (captureTarget != backBuffer) forget();
}
