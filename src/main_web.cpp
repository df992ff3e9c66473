// The game in a web page: the SDL backend on the page's canvas, with the
// browser's clock and storage. Between frames, where the game waits and the
// browser gets its turn, the page hears how the game is doing.
#include <emscripten.h>

#include <cstdint>

#include "platform/clock.h"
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

// The page's clock in front of the browser's: a wait of the game is where
// the page gets its turn, so the page hears the news there.
class PageClock final : public platform::Clock {
public:
    explicit PageClock(platform::Clock& inner) : inner_(inner) {}

    // The program whose game's state the page hears of: the game is there
    // whenever it waits.
    void watch(Program* program) { program_ = program; }

    std::uint32_t tickCount() override { return inner_.tickCount(); }
    void sleep(std::uint32_t milliseconds) override {
        // The game waits only in its message loop, after start, and a replay
        // keeps its pace there too.
        const GameState state = program_ != nullptr ? program_->game().state : GameState::Unloaded;
        timer_.waitStarts(state);
        news_.tellBetweenFrames(state);
        inner_.sleep(milliseconds);
        timer_.waitEnded();
    }

private:
    platform::Clock& inner_;
    Program* program_ = nullptr;
    PageNews news_;
    FrameTimer timer_;
};

// The web backend with the page's clock handed over in place of its own.
class PageBackend final : public platform::WebBackend {
public:
    PageBackend() : clock_(*WebBackend::services().clock) {}

    platform::Services services() override {
        platform::Services services = WebBackend::services();
        services.clock = &clock_;
        return services;
    }
    PageClock& clock() { return clock_; }

private:
    PageClock clock_;
};

}  // namespace

int main(int argc, char** argv) {
    PageBackend backend;
    Program program(backend);
    backend.clock().watch(&program);
    const int exitCode = program.run(argc, argv);
    backend.clock().watch(nullptr);
    platform::pageGameEnded(exitCode);
    return exitCode;
}
