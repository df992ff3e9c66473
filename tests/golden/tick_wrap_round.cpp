// Records a golden game across the 32-bit wrap of the millisecond clock. The
// real program cannot be started there, so the real game runs on fakes with a
// manual clock. A first round with shots at figures and into the sky,
// reloads, and scrolling by keys and by the mouse at the edges ends when
// Alt+Enter switches to the framed window (the switch reloads everything and
// shows the title); Alt+Enter again, and a second round, across the wrap,
// runs out and takes a name.
//
//   tick_wrap_round PACKED_GAME RECORDING
#include <cstdint>
#include <cstdio>
#include <string>

#include "fakes/replay_program.h"
#include "platform/messages.h"
#include "replay/replay_request.h"
#include "shell/game.h"
#include "shell/game_state.h"
#include "world/figure.h"
#include "world/figure_animation.h"
#include "world/figure_type.h"

using namespace platform;

namespace {

// Each frame takes 20 ms of the recorded clock, which starts 70 s before the wrap.
constexpr std::uint32_t kFrameMilliseconds = 20;
constexpr std::uint32_t kStart = 0xFFFFFFFFu - 70000u;
// More than two rounds, the board and the end screen take: a run that gets here is stuck.
constexpr int kMostFrames = 12000;

class WrapRound : public ReplayProgram {
public:
    WrapRound() {
        clock.set(kStart);
        windows.onClientRect = [this] { frame(); };
    }
    int frames = 0;
    bool stuck = false;

private:
    void post(std::uint32_t id, WParam w = 0, LParam l = 0) { windows.script(id, w, l); }
    void click(std::int32_t x, std::int32_t y) {
        post(WM_MOUSEMOVE, 0, pointParam(x, y));
        post(WM_LBUTTONDOWN, 0, pointParam(x, y));
        post(WM_LBUTTONUP, 0, pointParam(x, y));
    }
    // A point where a figure worth points shows in view, if there is one: of
    // the newest type first, searched around where it was last drawn. Figures
    // that cost points are left alone, as a player would leave them: aimed at,
    // they kept the score at nought in rounds where they came often.
    bool aim(std::int32_t& x, std::int32_t& y) {
        for (std::int32_t i = game().world.typeCount() - 1; i >= 0; --i) {
            const FigureType* type = game().world.typeAt(i);
            const FigureAnimation* look = game().world.findAnimation(type->id);
            if (look == nullptr || type->points <= 0) continue;
            for (const Figure& f : type->figures) {
                for (std::int32_t dy = -48; dy <= 48; dy += 6) {
                    for (std::int32_t dx = -48; dx <= 48; dx += 6) {
                        const std::int32_t px = f.screenX + dx, py = f.drawnY + dy;
                        if (px < 10 || px > 630 || py < 60 || py > 420) continue;
                        if (look->animation.opaqueAt(f.screenX, f.drawnY, f.frameIndex, px, py, type->mirrored)) {
                            x = px;
                            y = py;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    void frame() {
        clock.advance(kFrameMilliseconds);
        if (++frames == kMostFrames) {
            stuck = true;
            post(WM_CLOSE);
            return;
        }
        switch (game().state) {
            case GameState::Title:
                // Back in full screen after the switch, then the second round.
                if (rounds_ == 1 && switchedBack_ == 0) post(WM_SYSCHAR, kCharReturn);
                if (rounds_ == 1 && ++switchedBack_ == 30) {
                    click(320, 240);
                    ++rounds_;
                }
                if (rounds_ == 0 && frames > 20) {
                    click(320, 240);
                    ++rounds_;
                }
                break;
            case GameState::Playing: playing(play_++); break;
            case GameState::Highscore:
                if (leaving_) break;
                if (game().screen.highscores.isUncovered() && ++uncovered_ == 3) {
                    for (const char c : std::string("Wrap")) post(WM_CHAR, static_cast<WParam>(c));
                    post(WM_CHAR, kCharReturn);
                    post(WM_KEYDOWN, VK_ESCAPE);  // to the end screen
                    leaving_ = true;
                }
                break;
            case GameState::Credits:
                if (++credits_ == 60) click(320, 240);  // and out
                break;
            default:
                break;
        }
    }

    void playing(int p) {
        // Scrolling: a key held for a second each way, then the mouse at each edge.
        if (p == 200) post(WM_KEYDOWN, VK_RIGHT);
        if (p == 260) post(WM_KEYUP, VK_RIGHT);
        if (p == 400) post(WM_KEYDOWN, VK_LEFT);
        if (p == 440) post(WM_KEYUP, VK_LEFT);
        if (p == 600) post(WM_MOUSEMOVE, 0, pointParam(639, 240));
        if (p == 700) post(WM_MOUSEMOVE, 0, pointParam(0, 240));
        if (p == 760) post(WM_MOUSEMOVE, 0, pointParam(320, 240));
        // Alt+Enter to the framed window, which ends the first round.
        if (rounds_ == 1 && p == 1000) post(WM_SYSCHAR, kCharReturn);
        if ((p >= 600 && p < 760) || p % 15 != 0) return;
        std::int32_t x = 0, y = 0;
        if (!game().screen.hasShots()) {
            post(WM_RBUTTONDOWN);
        } else if (p % 90 == 0 || !aim(x, y)) {
            click(40 + (p * 37) % 560, 70 + (p * 53) % 340);
        } else {
            click(x, y);
        }
    }

    int play_ = 0, uncovered_ = 0, credits_ = 0, rounds_ = 0, switchedBack_ = 0;
    bool leaving_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tick_wrap_round PACKED_GAME RECORDING\n");
        return 2;
    }
    WrapRound run;
    run.programPath = argv[1];
    ReplayRequest request;
    request.recordPath = argv[2];
    const int code = run.run(request, argv[1]);
    std::fputs(run.err().c_str(), stderr);
    if (run.stuck) {
        std::fprintf(stderr, "tick_wrap_round: the game did not end after %d frames (state %d)\n", run.frames,
                     static_cast<int>(run.game().state));
        return 1;
    }
    std::printf("recorded %d frames from tick %u to %u into %s\n", run.frames, kStart, run.clock.now(), argv[2]);
    return code;
}
