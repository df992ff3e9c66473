// Recording on the game's own data: what one frame of a round costs with and
// without the recorder in between, how large a recorded 90-second round is,
// and how much of the round's real time its replay as fast as possible takes
// (on a screen in memory; the real window's presenting comes on top).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "fakes/replay_program.h"
#include "fakes/temporary_store.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/messages.h"
#include "replay/replay_session.h"
#include "shell/application.h"
#include "shell/game.h"
#include "sound/sound_device.h"

namespace {

using namespace platform;

using Program = ReplayProgram;

// One turn of the loop in a running round: the peek that finds nothing, the
// frame. Arg 1: recorded.
void BM_RoundFrame(benchmark::State& state) {
    Program p;
    TemporaryStore folder;
    ReplayRequest request;
    if (state.range(0) == 1) request.recordPath = folder.folder + "/frames.rec";
    if (p.program.start(request, SHOOTER_PACKED)) {
        state.SkipWithError("no recording");
        return;
    }
    p.app().registerWindowClass();
    std::snprintf(p.game().commandLine, sizeof p.game().commandLine, "%s", SHOOTER_PACKED);
    if (!p.app().createMainWindow()) {
        state.SkipWithError("the packed game did not load");
        return;
    }
    MessageQueue& messages = *p.game().messages();
    for (auto _ : state) {
        if (p.game().state != GameState::Playing) {
            state.PauseTiming();
            p.game().state = GameState::Title;
            p.game().onLeftClick(320, 240);
            state.ResumeTiming();
        }
        p.clock.advance(16);
        benchmark::DoNotOptimize(messages.peekMessage());
        p.game().frame();
    }
}
BENCHMARK(BM_RoundFrame)->Arg(0)->Arg(1)->ArgName("recorded")->Unit(benchmark::kMicrosecond);

// A player of a 90-second round at 60 frames a second: the mouse never rests,
// a shot every half second, the magazine reloaded, the landscape scrolled by
// keys; then the table, the end screen and Escape.
struct Player {
    explicit Player(Program& p) : p(p) { p.windows.onClientRect = [this] { frame(); }; }

    void post(std::uint32_t id, WParam w = 0, LParam l = 0) { p.windows.script(id, w, l); }

    void frame() {
        p.clock.advance(16 + (n % 3 == 0 ? 1 : 0));
        ++n;
        const GameState s = p.game().state;
        if (s == GameState::Title && !started) {
            post(WM_LBUTTONDOWN, 0, pointParam(320, 240));
            started = true;
        } else if (s == GameState::Playing) {
            post(WM_MOUSEMOVE, 0, pointParam(320 + (n * 7) % 200 - 100, 200 + (n * 3) % 100));
            if (n % 30 == 0) post(p.game().screen.hasShots() ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, pointParam(320, 200));
            if (n % 600 == 0) post(WM_KEYDOWN, VK_LEFT);
            if (n % 600 == 60) post(WM_KEYUP, VK_LEFT);
        } else if (s != GameState::Loading && started && ++after == 200) {
            post(WM_KEYDOWN, VK_ESCAPE);
            post(WM_KEYDOWN, VK_ESCAPE);
            post(WM_KEYDOWN, VK_ESCAPE);
        }
    }

    Program& p;
    int n = 0, after = 0;
    bool started = false;
};

void BM_NinetySecondRound(benchmark::State& state) {
    TemporaryStore folder;
    const std::string path = folder.folder + "/round.rec";
    for (auto _ : state) {
        double recordedSeconds = 0;
        {
            Program p;
            Player player(p);
            ReplayRequest request;
            request.recordPath = path;
            const std::uint32_t start = p.clock.now();
            if (p.run(request, SHOOTER_PACKED) != 0) return state.SkipWithError(p.err().c_str());
            recordedSeconds = (p.clock.now() - start) / 1000.0;
        }
        state.counters["recorded_seconds"] = recordedSeconds;
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        state.counters["file_bytes"] = static_cast<double>(file.tellg());

        Program p;
        ReplayRequest request;
        request.replayPath = path;
        request.fast = true;
        const auto start = std::chrono::steady_clock::now();
        const int code = p.run(request, SHOOTER_PACKED);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (code != 0) return state.SkipWithError(p.err().c_str());
        state.counters["replay_share_of_real_time"] = seconds / recordedSeconds;
    }
}
BENCHMARK(BM_NinetySecondRound)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
