// Records a round played for the board on fakes: the game is handed the
// board's ticket and seed at the title, as the real game is once its ticket
// has come, plays one round (shots at where figures are, reloads) and leaves
// the table without a name. Prints the round's score and the game time from
// the seed to the round's end, which a board compares with its own clock.
//
//   board_round PACKED_GAME RECORDING TICKET SEED
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fakes/replay_program.h"
#include "platform/messages.h"
#include "replay/replay_event.h"
#include "replay/replay_request.h"
#include "shell/game.h"
#include "shell/game_state.h"

using namespace platform;

namespace {

constexpr std::uint32_t kFrameMilliseconds = 20;
// A round, the board and the end screen take far fewer: a run that gets here is stuck.
constexpr int kMostFrames = 12000;

class BoardRound : public ReplayProgram {
public:
    BoardRound(std::string ticket, std::uint32_t seed) : ticket_(std::move(ticket)), seed_(seed) {
        windows.onClientRect = [this] { frame(); };
    }
    int frames = 0;
    bool stuck = false;
    std::uint32_t seededAt = 0;
    std::uint32_t endedAt = 0;
    std::int32_t score = 0;

private:
    void post(std::uint32_t id, WParam w = 0, LParam l = 0) { windows.script(id, w, l); }
    void click(std::int32_t x, std::int32_t y) {
        post(WM_MOUSEMOVE, 0, pointParam(x, y));
        post(WM_LBUTTONDOWN, 0, pointParam(x, y));
        post(WM_LBUTTONUP, 0, pointParam(x, y));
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
                if (frames == 10) {
                    program.reseed(replay::Reseed{seed_, ticket_});
                    seededAt = clock.now();
                }
                if (frames == 40) click(320, 240);
                break;
            case GameState::Playing:
                score = game().screen.round.score;
                if (++play_ % 15 == 0) {
                    if (!game().screen.hasShots()) {
                        post(WM_RBUTTONDOWN);
                    } else {
                        click(40 + (play_ * 37) % 560, 70 + (play_ * 53) % 340);
                    }
                }
                break;
            case GameState::Highscore:
                if (leaving_) break;
                if (game().screen.highscores.isUncovered() && ++uncovered_ == 3) {
                    endedAt = clock.now();
                    post(WM_KEYDOWN, VK_ESCAPE);  // no name: to the end screen
                    leaving_ = true;
                }
                break;
            case GameState::Credits:
                if (++credits_ == 30) click(320, 240);  // and out
                break;
            default:
                break;
        }
    }

    std::string ticket_;
    std::uint32_t seed_;
    int play_ = 0, uncovered_ = 0, credits_ = 0;
    bool leaving_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: board_round PACKED_GAME RECORDING TICKET SEED\n");
        return 2;
    }
    BoardRound run(argv[3], static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)));
    run.programPath = argv[1];
    ReplayRequest request;
    request.recordPath = argv[2];
    const int code = run.run(request, argv[1]);
    std::fputs(run.err().c_str(), stderr);
    if (run.stuck) {
        std::fprintf(stderr, "board_round: the game did not end after %d frames\n", run.frames);
        return 1;
    }
    std::printf("score %d; game time %u ms\n", run.score, run.endedAt - run.seededAt);
    return code;
}
