#pragma once

#include "platform/loop_watcher.h"
#include "platform/web/frame_timer.h"

namespace platform {

// What the page is told between frames: once, that the loading is over by
// the first wait (it stopped part-way when the game is still loading then)
// and that the title is on the canvas once a frame of it was presented;
// every change of the game's state and of whether the table waits for a
// name (the page brings up a phone's keyboard then); and what a round's
// frames take.
class PageNews final : public LoopWatcher {
public:
    explicit PageNews(FrameTimer& timer) : timer_(timer) {}

    void betweenFrames(const LoopStand& stand) override;

private:
    FrameTimer& timer_;
    int last_ = 0;  // the page starts at state 0, nothing loaded
    bool loadingChecked_ = false;
    bool titleShown_ = false;
    bool naming_ = false;
};

}  // namespace platform
