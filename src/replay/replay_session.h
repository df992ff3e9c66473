#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "platform/clock.h"
#include "platform/forwarding_clock.h"
#include "platform/forwarding_key_value_store.h"
#include "platform/forwarding_message_queue.h"
#include "platform/forwarding_random_source.h"
#include "platform/random_source.h"
#include "platform/window_control.h"
#include "replay/checkpoint.h"
#include "replay/procedure_gate.h"
#include "replay/replay_event.h"
#include "replay/replay_request.h"

namespace replay {

class InputRecorder;
class InputReplayer;
class RecordingKeyValueStore;
class ReplayKeyValueStore;
class ReplayReader;
class ReplayWriter;

// The message queue, store, clock and random source the game is given, and
// what --record and --replay put behind them. Without either, the game talks
// to the real ones as if nothing were between. The game's window control is always the real
// one: a replay only closes the game's window with it at its end. The session
// must outlive the game: the game's last save on its way out still goes
// through the store given here.
// How a replay ended, for a program that judges a recording rather than
// shows it.
struct ReplayVerdict {
    enum class Outcome { Finished, StoppedByViewer, CutShort, Damaged, OutOfStep };
    Outcome outcome = Outcome::Finished;
    // The replayed game's rounds so far, its frames and game time.
    GameSummary summary;
    std::uint64_t checkpointsMatched = 0;
    // Why it stopped early; empty when it did not.
    std::string problem;
};

class ReplaySession {
public:
    // The backend's services. Its clock also keeps a replay's pace and
    // times a recording's turns.
    ReplaySession(platform::MessageQueue& messages, platform::WindowControl& windows, platform::KeyValueStore& store,
                  platform::Clock& clock, platform::RandomSource& random);
    ~ReplaySession();
    ReplaySession(const ReplaySession&) = delete;
    ReplaySession& operator=(const ReplaySession&) = delete;

    platform::MessageQueue& messages() { return messages_; }
    platform::KeyValueStore& store() { return store_; }
    platform::Clock& clock() { return clock_; }
    // In front of the game's window procedure, always: the game registers
    // what it wraps.
    ProcedureGate& gate() { return gate_; }
    platform::RandomSource& random() { return random_; }

    // Starts what the request asks for, with the game data of the program at
    // programPath. Nothing when the game may start; otherwise, after saying
    // why on err, the exit code: 2 for a file that cannot be written or read,
    // that is damaged, of another version, or made with other game data.
    std::optional<int> begin(const ReplayRequest& request, const std::string& programPath, std::ostream& err);

    // The game, to be probed for checkpoints and its rounds; set once it is
    // built, and kept until end().
    void setProbe(GameProbe* probe);

    // A new seed for the game's random numbers, with the ticket it came with:
    // a recording seeds the game at the start of the next turn and writes it
    // there; without one the game's random source is seeded at once. A replay keeps to the
    // seeds its recording holds and ignores it.
    void reseed(const Reseed& reseed);

    // While recording: how many rounds have ended in the recording so far,
    // and the recording's bytes up to here (kept only when the request asked
    // to keep them; empty otherwise).
    std::size_t roundEndsRecorded() const;
    std::string recordingSoFar();

    // After the game's loop: closes a recording, tells how a replay ended.
    // Returns the program's exit code, given the loop's.
    int end(int exitCode, std::ostream& err);

    // After end() of a replay: one line that tells how the replayed game went
    // and whether every checkpoint matched. Empty when nothing was replayed.
    const std::string& summaryLine() const { return summaryLine_; }
    // After end() of a replay: how it ended. Nothing when nothing was replayed.
    const std::optional<ReplayVerdict>& verdict() const { return verdict_; }

    // Checks a whole replay file without playing it. Empty when it can be
    // played (it may still be cut short: warning then says so); otherwise
    // what is wrong.
    static std::string check(std::istream& in, const std::optional<Digest>& dataDigest,
                             std::string* warning = nullptr);

private:
    std::optional<int> beginRecording(const ReplayRequest& request, const std::string& programPath, std::ostream& err);
    std::optional<int> beginReplay(const ReplayRequest& request, const std::string& programPath, std::ostream& err);

    platform::MessageQueue& realMessages_;
    platform::WindowControl& windows_;
    platform::KeyValueStore& realStore_;
    platform::Clock& realClock_;
    platform::RandomSource& realRandom_;
    platform::ForwardingMessageQueue messages_;
    platform::ForwardingKeyValueStore store_;
    platform::ForwardingClock clock_;
    platform::ForwardingRandomSource random_;
    // Outlives the recorder and the replayer, which set its hook.
    ProcedureGate gate_;
    std::string path_;
    std::string summaryLine_;
    std::optional<ReplayVerdict> verdict_;

    std::FILE* recordFile_ = nullptr;
    std::unique_ptr<ReplayWriter> writer_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<RecordingKeyValueStore> recordingStore_;

    std::ifstream replayFile_;
    std::unique_ptr<ReplayReader> reader_;
    std::unique_ptr<InputReplayer> replayer_;
    std::unique_ptr<ReplayKeyValueStore> replayStore_;
};

}  // namespace replay
