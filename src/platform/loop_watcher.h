#pragma once

namespace platform {

// How the game stands between two frames of its loop.
struct LoopStand {
    int state = 0;         // the game's state as a number, for whoever shows it on
    bool loading = false;  // its data is still loading, or not yet begun
    bool title = false;    // the title is on screen
    bool playing = false;  // a round runs
    bool naming = false;   // the highscore table waits for a name to be typed
};

// Surroundings that follow the game from frame to frame (the web page): told
// after each frame, before the loop waits. Most platforms have none.
class LoopWatcher {
public:
    virtual ~LoopWatcher() = default;
    virtual void betweenFrames(const LoopStand& stand) = 0;
};

}  // namespace platform
