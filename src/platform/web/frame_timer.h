#pragma once

namespace platform {

// What each frame of a round takes in the page: from the end of one wait of
// the loop to the start of the next, without the yields at presenting; the
// page hears the longest, and now and then the mean so far. The presenter's
// pacing to the refresh falls inside, so this is an upper bound of the
// game's own work.
class FrameTimer {
public:
    // The loop is about to wait after a frame; only a round's frames count.
    void waitStarts(bool playing);
    void waitEnded();

private:
    static constexpr int kFramesPerMean = 60;
    double waitEnded_ = 0;
    double yieldedBefore_ = 0;
    double busiest_ = 0;
    double total_ = 0;
    int frames_ = 0;
};

}  // namespace platform
