/*
 * Decides what sits behind the four forwarding services the game is given (message queue, store,
 * clock and random source): the real services, a recorder writing a replay, or a replayer feeding
 * the game from one. begin picks recording when a record path or keepRecording is given, otherwise
 * replay when a replay path is given, and points the forwarders at the new layer. end points them
 * back and turns how things went into the program's exit code. The real services stay in the
 * real*_ members so end and the destructor can restore them.
 */
#include "replay/replay_session.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/random_sequence.h"
#include "platform/system_name.h"
#include "replay/game_data_digest.h"
#include "replay/input_recorder.h"
#include "replay/input_replayer.h"
#include "replay/recording_key_value_store.h"
#include "replay/replay_key_value_store.h"
#include "replay/replay_reader.h"
#include "replay/replay_writer.h"
#include "shooter_version.h"

namespace replay {
namespace {

constexpr const char* kProgram = "shooter";

}  // namespace

// The forwarders start on the real services, so a run with neither flag talks to them directly.
ReplaySession::ReplaySession(platform::MessageQueue& messages, platform::WindowControl& windows,
                             platform::KeyValueStore& store, platform::Clock& clock, platform::RandomSource& random)
    : realMessages_(messages),
      windows_(windows),
      realStore_(store),
      realClock_(clock),
      realRandom_(random),
      messages_(messages),
      store_(store),
      clock_(clock),
      random_(random) {}

// Turns the message queue, clock and random source back to the real ones, and closes a record file
// that end() did not close.
ReplaySession::~ReplaySession() {
    messages_.setInner(realMessages_);
    clock_.setInner(realClock_);
    random_.setInner(realRandom_);
    if (recordFile_ != nullptr) std::fclose(recordFile_);
}

std::optional<int> ReplaySession::begin(const ReplayRequest& request, const std::string& programPath,
                                        std::ostream& err) {
    // Recording is chosen over replaying when both are asked for.
    if (!request.recordPath.empty() || request.keepRecording) return beginRecording(request, programPath, err);
    if (!request.replayPath.empty()) return beginReplay(request, programPath, err);
    return std::nullopt;
}

std::optional<int> ReplaySession::beginRecording(const ReplayRequest& request, const std::string& programPath,
                                                 std::ostream& err) {
    // With keepRecording and no path, the recording is kept only in memory: no file is opened and
    // the writer gets a null FILE*.
    path_ = request.recordPath;
    if (!path_.empty()) {
        recordFile_ = std::fopen(path_.c_str(), "wb");
        if (recordFile_ == nullptr) {
            err << kProgram << ": cannot write the recording " << path_ << ": " << std::strerror(errno) << '\n';
            return 2;
        }
    }
    ReplayHeader header;
    // A digest that cannot be computed is written as a default-constructed Digest.
    header.dataDigest = gameDataDigest(programPath).value_or(Digest{});
    header.startTick = realClock_.tickCount();
    // The game has drawn nothing yet: its sequence stands where it starts.
    header.startSeed = platform::RandomSequence::kUnseeded;
    header.programVersion = SHOOTER_VERSION;
    header.platform = platform::systemName();
    writer_ = std::make_unique<ReplayWriter>(recordFile_, header, request.keepRecording);
    // The recorder reads the real queue and clock; only after it exists are the forwarders pointed
    // at it and its clock and random source.
    recorder_ = std::make_unique<InputRecorder>(realMessages_, *writer_, realClock_, gate_, header.startTick,
                                                header.startSeed);
    recordingStore_ = std::make_unique<RecordingKeyValueStore>(realStore_, *writer_);
    messages_.setInner(*recorder_);
    store_.setInner(*recordingStore_);
    clock_.setInner(recorder_->clock());
    random_.setInner(recorder_->random());
    return std::nullopt;
}

// Reads every event to the end, so damage anywhere is found before anything plays. The data digest
// is compared only when one is given.
std::string ReplaySession::check(std::istream& in, const std::optional<Digest>& dataDigest, std::string* warning) {
    ReplayReader reader(in);
    if (!reader.readHeader()) return reader.problem();
    if (dataDigest && reader.header().dataDigest != *dataDigest) {
        return "recorded with other game data (" + digestText(reader.header().dataDigest) + ") than this game's (" +
               digestText(*dataDigest) + ")";
    }
    ReplayEvent event;
    for (;;) {
        switch (reader.next(event)) {
            case ReplayReader::Status::Event: continue;
            case ReplayReader::Status::End: return std::string();
            case ReplayReader::Status::CutShort:
                // A killed game leaves what it played: that much can be watched.
                if (warning != nullptr) *warning = reader.problem();
                return std::string();
            case ReplayReader::Status::Damaged: return reader.problem();
        }
    }
}

std::optional<int> ReplaySession::beginReplay(const ReplayRequest& request, const std::string& programPath,
                                              std::ostream& err) {
    path_ = request.replayPath;
    const auto digest = gameDataDigest(programPath);
    // The file is opened here only to check it, because check reads it to the end; playing opens
    // it again below.
    std::ifstream checked(path_, std::ios::binary);
    if (!checked) {
        err << kProgram << ": cannot read the recording " << path_ << ": " << std::strerror(errno) << '\n';
        return 2;
    }
    // A nullopt digest skips the game-data comparison instead of refusing the recording.
    const std::string problem = check(checked, digest);
    if (!problem.empty()) {
        err << kProgram << ": " << path_ << ": " << problem << '\n';
        return 2;
    }
    replayFile_.open(path_, std::ios::binary);
    reader_ = std::make_unique<ReplayReader>(replayFile_);
    // The header is read again on the fresh stream, which leaves it at the first event for the
    // replayer.
    if (!replayFile_ || !reader_->readHeader()) {
        err << kProgram << ": cannot read the recording " << path_ << '\n';
        return 2;
    }
    InputReplayer::Pace pace;
    pace.fast = request.fast;
    // The pace uses the real clock, since the forwarding clock is about to point at the replayer's
    // own.
    pace.clock = &realClock_;
    replayer_ = std::make_unique<InputReplayer>(realMessages_, windows_, gate_, *reader_, pace);
    replayStore_ = std::make_unique<ReplayKeyValueStore>(*replayer_);
    messages_.setInner(*replayer_);
    store_.setInner(*replayStore_);
    clock_.setInner(replayer_->clock());
    random_.setInner(replayer_->random());
    return std::nullopt;
}

// While recording, the recorder takes the seed and writes it at the next turn. With neither mode,
// the game is seeded at once, masked to the reader's seed bound. A replay ignores it.
void ReplaySession::reseed(const Reseed& reseed) {
    if (recorder_) {
        recorder_->reseed(reseed);
    } else if (!replayer_) {
        random_.seed(reseed.seed & platform::RandomSequence::kMaxSeed);
    }
}

void ReplaySession::setProbe(GameProbe* probe) {
    if (recorder_) recorder_->setProbe(probe);
    if (replayer_) replayer_->setProbe(probe);
}

namespace {

// Finished and Playing both report every checkpoint as matched, or none when checks() is false. n
// picks singular or plural, e.g. 1 gives "1 checkpoint matched".
std::string replayedLine(const InputReplayer& replayer) {
    std::string line = summaryText(replayer.summary());
    const std::uint64_t n = replayer.checkpointsMatched();
    const std::string matched = std::to_string(n) + (n == 1 ? " checkpoint matched" : " checkpoints matched");
    switch (replayer.outcome()) {
        case InputReplayer::Outcome::Finished:
        case InputReplayer::Outcome::Playing:
            line += replayer.checks() ? "; all checkpoints matched (" + std::to_string(n) + ")"
                                      : "; no checkpoints (a version-1 recording)";
            break;
        case InputReplayer::Outcome::StoppedByViewer: line += "; " + matched + "; stopped by the viewer"; break;
        case InputReplayer::Outcome::CutShort: line += "; " + matched + "; the recording is cut short"; break;
        case InputReplayer::Outcome::Damaged: line += "; " + matched + "; the recording is damaged"; break;
        case InputReplayer::Outcome::OutOfStep: line += "; " + matched + "; " + replayer.problem(); break;
    }
    return "replay: " + line + "\n";
}

// The verdict has no Playing outcome; a replay ended while still playing counts as Finished.
ReplayVerdict verdictOf(const InputReplayer& replayer) {
    ReplayVerdict verdict;
    switch (replayer.outcome()) {
        case InputReplayer::Outcome::Finished:
        case InputReplayer::Outcome::Playing: verdict.outcome = ReplayVerdict::Outcome::Finished; break;
        case InputReplayer::Outcome::StoppedByViewer: verdict.outcome = ReplayVerdict::Outcome::StoppedByViewer; break;
        case InputReplayer::Outcome::CutShort: verdict.outcome = ReplayVerdict::Outcome::CutShort; break;
        case InputReplayer::Outcome::Damaged: verdict.outcome = ReplayVerdict::Outcome::Damaged; break;
        case InputReplayer::Outcome::OutOfStep: verdict.outcome = ReplayVerdict::Outcome::OutOfStep; break;
    }
    verdict.summary = replayer.summary();
    verdict.checkpointsMatched = replayer.checkpointsMatched();
    verdict.problem = replayer.problem();
    return verdict;
}

}  // namespace

std::size_t ReplaySession::roundEndsRecorded() const { return recorder_ ? recorder_->roundEndsWritten() : 0; }

// Flushed first so bytes still buffered in the writer are part of the copy.
std::string ReplaySession::recordingSoFar() {
    if (!writer_) return std::string();
    writer_->flush();
    return writer_->copy();
}

int ReplaySession::end(int exitCode, std::ostream& err) {
    // The queue goes back to the real one first, so nothing after the loop is recorded or
    // replayed.
    messages_.setInner(realMessages_);
    if (recorder_) {
        recorder_->finish();
        recorder_->setProbe(nullptr);
        // good() is read after the closing mark is written, so a failed last write also counts.
        writer_->end();
        const bool complete = writer_->good();
        // What the game does on its way out is not part of the round.
        store_.setInner(realStore_);
        clock_.setInner(realClock_);
        random_.setInner(realRandom_);
        // The forwarders no longer reach the recorder when it is destroyed. The writer is kept, so
        // recordingSoFar still works.
        recorder_.reset();
        if (path_.empty()) return exitCode;
        // exchange leaves recordFile_ null so the destructor does not close it again. A failed
        // close or write turns exit code 0 into 1 but keeps a nonzero code.
        if (std::fclose(std::exchange(recordFile_, nullptr)) != 0 || !complete) {
            err << kProgram << ": the recording " << path_ << " could not be written completely\n";
            return exitCode != 0 ? exitCode : 1;
        }
        return exitCode;
    }
    if (replayer_) {
        // The store stays the replay's, which answers nothing any more: the
        // game's last save on its way out stays out of the player's table.
        replayer_->finish();
        // Taken after finish(), so the line and verdict describe the replay's final state.
        summaryLine_ = replayedLine(*replayer_);
        verdict_ = verdictOf(*replayer_);
        replayer_->setProbe(nullptr);
        switch (replayer_->outcome()) {
            // A finished replay exits with the recorded game's exit code. A viewer's stop gives 0,
            // and a replay still playing keeps the loop's code. Each failure is reported on err
            // and gives 2.
            case InputReplayer::Outcome::Finished: return replayer_->recordedExitCode();
            case InputReplayer::Outcome::StoppedByViewer: return 0;
            case InputReplayer::Outcome::Playing: return exitCode;
            case InputReplayer::Outcome::CutShort:
            case InputReplayer::Outcome::Damaged:
            case InputReplayer::Outcome::OutOfStep:
                err << kProgram << ": " << path_ << ": " << replayer_->problem() << '\n';
                return 2;
        }
    }
    // Reached when neither recording nor replaying was started.
    return exitCode;
}

}  // namespace replay
