/*
 * Measures the time from waitEnded to the next waitStarts, less the presenter's yields in between,
 * and reports the longest frame and a running mean to the page in microseconds.
 */
#include "platform/web/frame_timer.h"

#include <emscripten.h>

#include "platform/web/web_page.h"
#include "platform/web/web_video_system.h"

namespace platform {

void FrameTimer::waitStarts(bool playing) {
    const double work = emscripten_get_now() - waitEnded_ - (WebVideoSystem::yieldedMs() - yieldedBefore_);
    // Nothing is counted before the first wait has ended or outside a round.
    if (waitEnded_ <= 0 || !playing) return;
    if (work > busiest_) {
        busiest_ = work;
        pageBusiestFrame(static_cast<int>(work * 1000));
    }
    total_ += work;
    // Every 60th counted frame: for instance, 900 ms over 60 frames reports 15000.
    if (++frames_ % kFramesPerMean == 0) pageMeanFrame(static_cast<int>(total_ * 1000 / frames_));
}

void FrameTimer::waitEnded() {
    waitEnded_ = emscripten_get_now();
    yieldedBefore_ = WebVideoSystem::yieldedMs();
}

}  // namespace platform
