// The game in a web page: the SDL backend on the page's canvas, with the
// browser's clock and storage. Between frames, where the game waits and the
// browser gets its turn, the page hears how the game is doing.
#include <emscripten.h>

#include <cstdint>

#include "platform/clock.h"
#include "platform/system_clock.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_page.h"
#include "platform/web/web_video_system.h"
#include "shell/game_state.h"
#include "shell/program.h"

namespace {

// What the page is told: once, that the loading is over by the first wait
// (it stopped part-way when the game is still loading then) and that the
// title is on the canvas once a frame of it was presented; and every change
// of the game's state.
class PageNews {
public:
    void tellBetweenFrames(GameState state) {
        if (!loadingChecked_) {
            loadingChecked_ = true;
            if (state == GameState::Loading || state == GameState::Unloaded) platform::pageLoadingStopped();
        }
        if (!titleShown_ && state == GameState::Title) {
            titleShown_ = true;
            platform::pageTitleShown();
        }
        if (state != last_) {
            last_ = state;
            platform::pageGameState(static_cast<int>(state));
        }
    }

private:
    GameState last_ = GameState::Unloaded;
    bool loadingChecked_ = false;
    bool titleShown_ = false;
};

// What each frame of a round takes: from the end of one wait of the loop to
// the start of the next, without the yields at presenting; the longest, and
// now and then the mean so far. The presenter's pacing to the refresh falls
// inside, so this is an upper bound of the game's own work.
class FrameTimer {
public:
    void waitStarts(GameState state) {
        const double work = emscripten_get_now() - waitEnded_ - (platform::WebVideoSystem::yieldedMs() - yieldedBefore_);
        if (waitEnded_ <= 0 || state != GameState::Playing) return;
        if (work > busiest_) {
            busiest_ = work;
            platform::pageBusiestFrame(static_cast<int>(work * 1000));
        }
        total_ += work;
        if (++frames_ % kFramesPerMean == 0) platform::pageMeanFrame(static_cast<int>(total_ * 1000 / frames_));
    }
    void waitEnded() {
        waitEnded_ = emscripten_get_now();
        yieldedBefore_ = platform::WebVideoSystem::yieldedMs();
    }

private:
    static constexpr int kFramesPerMean = 60;
    double waitEnded_ = 0;
    double yieldedBefore_ = 0;
    double busiest_ = 0;
    double total_ = 0;
    int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    platform::WebBackend backend;
    Program program(backend);
    PageNews news;
    FrameTimer timer;
    // The game waits only in its message loop, after start.
    platform::setSleepHook([&](std::uint32_t milliseconds) {
        const GameState state = program.game().state;
        timer.waitStarts(state);
        news.tellBetweenFrames(state);
        platform::systemSleep(milliseconds);
        timer.waitEnded();
    });
    const int exitCode = program.run(argc, argv);
    platform::setSleepHook({});
    platform::pageGameEnded(exitCode);
    return exitCode;
}
