#pragma once

#include <vector>

#include "platform/loop_watcher.h"

// Keeps what the game's loop told between frames: how many times, and each
// stand that differed from the one before.
struct HeardLoop final : platform::LoopWatcher {
    void betweenFrames(const platform::LoopStand& stand) override {
        ++frames;
        if (changes.empty() || !same(changes.back(), stand)) changes.push_back(stand);
    }
    static bool same(const platform::LoopStand& a, const platform::LoopStand& b) {
        return a.state == b.state && a.loading == b.loading && a.title == b.title && a.playing == b.playing;
    }

    int frames = 0;
    std::vector<platform::LoopStand> changes;
};
