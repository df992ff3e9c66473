#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/forwarding_message_queue.h"
#include "platform/random_source.h"
#include "platform/sequence_random_source.h"
#include "platform/window_control.h"
#include "replay/checkpoint.h"
#include "replay/held_clock.h"
#include "replay/procedure_gate.h"
#include "replay/replay_reader.h"

namespace replay {

// Plays a recording back through the game: stands between the game and the
// real message queue, and has the clock and random source the game is to use
// meanwhile (and, through ReplayKeyValueStore, its store). The message
// loop gets the recorded messages, and finds no message exactly where the
// recording ran a frame; the clock reads what it read then. Everything else
// (the window, drawing, the default processing) is the real window system's,
// so the replay shows what the recorded game showed; the replay itself only
// closes the game's window at its end.
//
// The person watching still has the real window: its input is read at every
// turn and thrown away, except Escape (or closing the window), which ends the
// replay; what the window system sends the window procedure meanwhile gets
// the default handling alone. Messages the game posts are not queued: the
// recording holds them where they came out of the queue, and the messages the
// recorded window system sent the procedure directly where they came. The client area the frame reads is the
// recorded one (from version 2 on), so a viewer who minimises or resizes the
// window changes nothing of the game; and where the recording holds a
// checkpoint or a round's end, the game's state or that round must match it.
// The random numbers come from a sequence of the replay's own, seeded as the
// recording says (version 3), or are the recorded draws (older versions).
class InputReplayer : public platform::ForwardingMessageQueue {
public:
    enum class Outcome {
        Playing,
        Finished,         // the recorded game's end was reached
        StoppedByViewer,  // Escape or the window closed
        CutShort,         // the file ends before the recorded game did
        Damaged,          // bytes no recording holds
        OutOfStep,        // the game asked for something else than the recording holds next
    };

    struct Pace {
        bool fast = false;                // as fast as the machine can, else at the recorded pace
        platform::Clock* clock = nullptr;  // the real clock, which keeps the recorded pace
    };

    // reader: past its header. windows: the real window control, which
    // closes the game's window when the replay ends.
    // gate: in front of the game's window procedure, where what the viewer's
    // window system sends is kept from the game.
    InputReplayer(platform::MessageQueue& inner, platform::WindowControl& windows, ProcedureGate& gate,
                  ReplayReader& reader, Pace pace);
    ~InputReplayer() override;
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    void postMessage(platform::WindowHandle window, std::uint32_t id, platform::WParam wParam,
                     platform::LParam lParam) override;
    void postQuitMessage(std::int32_t exitCode) override;
    bool peekMessage() override;
    bool getMessage(platform::Message& message) override;
    void waitMessage() override;
    platform::Rect clientRect(platform::WindowHandle window) override;

    // The game: its checkpoints, its rounds and the window the recorded
    // messages go to.
    void setProbe(GameProbe* probe) { probe_ = probe; }
    // The game's clock: the recorded tick of each turn. Its sleeps wait for
    // nothing, since the replay keeps its own pace.
    platform::Clock& clock() { return heldClock_; }
    // The game's draws: the replay's own sequence, or the recorded ones.
    platform::RandomSource& random();
    // Once the recorded game has ended: compares the last checkpoint and the
    // recorded summary with this game's.
    void finish();
    // How the replayed game went so far.
    GameSummary summary() const;
    std::uint64_t checkpointsMatched() const { return checkpointsMatched_; }
    // The recording carries checkpoints (format version 2 on).
    bool checks() const { return reader_.header().version >= 2; }
    // The replay draws the random numbers itself, from the recording's seeds
    // (format version 3 on); older recordings carry every draw.
    bool drawsItself() const { return reader_.header().version >= 3; }

    // The store's next recorded answer, when it is one to this question.
    std::optional<StoreRead> takeStore(StoreRead::Kind kind, platform::StoreRoot root, const std::string& name);

    Outcome outcome() const { return outcome_; }
    // Why the replay stopped early; empty when it did not.
    const std::string& problem() const { return problem_; }
    // The recorded game's exit code, once Finished.
    std::int32_t recordedExitCode() const { return exitCode_; }

private:
    bool stopping() const { return outcome_ != Outcome::Playing; }
    bool fetch();
    void outOfStep(const char* wanted);
    void watchViewer();
    void paceTo(std::uint32_t tick);
    std::int32_t draw();
    bool endOfReplay(platform::Message& message);
    // The game's window, which the recorded messages to the window go to.
    platform::WindowHandle gameWindow() const;
    // Takes the pending checkpoints and compares them; false when one differs.
    bool takeCheckpoints();
    void compare(const Checkpoint& recorded);
    void compareRoundEnd(const PlayedRound& recorded);
    // A round the game ended that the recording did not end at this turn.
    void checkNoOtherRoundEnded();

    platform::WindowControl& windows_;
    ProcedureGate& gate_;
    ReplayReader& reader_;
    Pace pace_;
    // The draws an old recording holds, in the order the game made them.
    class RecordedDraws final : public platform::RandomSource {
    public:
        explicit RecordedDraws(InputReplayer& replayer) : replayer_(replayer) {}
        std::int32_t draw() override { return replayer_.draw(); }
        // Whatever the game was seeded with, the recording holds what it drew.
        void seed(std::uint32_t) override {}

    private:
        InputReplayer& replayer_;
    };

    std::optional<ReplayEvent> pending_;
    platform::SequenceRandomSource sequence_;
    RecordedDraws recordedDraws_{*this};
    std::size_t roundEndsMatched_ = 0;
    Outcome outcome_ = Outcome::Playing;
    std::string problem_;
    // The replay's end has closed the game's window.
    bool closed_ = false;
    std::uint32_t tick_;
    HeldClock heldClock_{tick_, nullptr};
    std::int32_t exitCode_ = 0;
    std::uint64_t frames_ = 0;
    bool paceStarted_ = false;
    std::uint32_t realStart_ = 0;
    std::uint32_t tickStart_ = 0;
    GameProbe* probe_ = nullptr;
    // Reading the viewer's input: what the window system sends the procedure
    // meanwhile is the viewer's too.
    bool viewerPolling_ = false;
    bool haveArea_ = false;
    platform::Rect area_;
    std::uint64_t checkpointsMatched_ = 0;
    std::optional<GameSummary> recordedSummary_;
};

}  // namespace replay
