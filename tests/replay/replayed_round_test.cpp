// A round recorded through the real loop, window procedure and frame on
// fakes, then played back twice from its file: each replay must see the same
// frames, the same score and the same table as the recorded game did.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../shell/game_data.h"
#include "../shell/round_data.h"
#include "fakes/temporary_store.h"
#include "highscore/highscore_table.h"
#include "platform/messages.h"
#include "replay/replay_reader.h"
#include "replay/replay_writer.h"
#include "fakes/replay_program.h"
#include "platform/loop_watcher.h"
#include "platform/md5_digest.h"

using namespace platform;

namespace {

constexpr const char* kTableName = "Replay";
// Far more than the scripted round takes: a run that gets here hangs.
constexpr int kMostFrames = 3000;

// What a run of the program showed and kept.
struct Observed {
    std::string frames;    // MD5 over every frame's picture, in order
    int frameCount = 0;
    std::int32_t offeredScore = -1;  // the round's score, as offered to the table
    std::string table;     // the rows after the name was entered
    int exitCode = -1;
};

// Reads a recording and writes it again, its header through editHeader and
// each event through edit (which may drop it by returning false).
void rewrite(const std::string& from, const std::string& to,
             const std::function<void(replay::ReplayHeader&)>& editHeader,
             const std::function<bool(replay::ReplayEvent&)>& edit) {
    std::ifstream in(from, std::ios::binary);
    replay::ReplayReader reader(in);
    ASSERT_TRUE(reader.readHeader()) << reader.problem();
    replay::ReplayHeader header = reader.header();
    editHeader(header);
    std::FILE* out = std::fopen(to.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    {
        replay::ReplayWriter writer(out, header);
        replay::ReplayEvent e;
        while (reader.next(e) == replay::ReplayReader::Status::Event) {
            if (!edit(e)) continue;
            if (e.kind == replay::ReplayEvent::Kind::Step) writer.step(e.step);
            if (e.kind == replay::ReplayEvent::Kind::Random) writer.random(e.random);
            if (e.kind == replay::ReplayEvent::Kind::Store) writer.store(e.store);
            if (e.kind == replay::ReplayEvent::Kind::ClientArea) writer.clientArea(e.clientArea);
            if (e.kind == replay::ReplayEvent::Kind::Checkpoint) writer.checkpoint(e.checkpoint);
            if (e.kind == replay::ReplayEvent::Kind::Summary) writer.summary(e.summary);
            if (e.kind == replay::ReplayEvent::Kind::Seed) writer.seed(e.seed);
            if (e.kind == replay::ReplayEvent::Kind::RoundEnd) writer.roundEnd(e.roundEnd);
        }
        writer.end();
    }
    std::fclose(out);
}

// The same, under the given format version.
void rewrite(const std::string& from, const std::string& to, std::uint16_t version,
             const std::function<bool(replay::ReplayEvent&)>& edit) {
    rewrite(from, to, [version](replay::ReplayHeader& h) { h.version = version; }, edit);
}

replay::ReplayHeader headerOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    replay::ReplayReader reader(in);
    EXPECT_TRUE(reader.readHeader()) << reader.problem();
    return reader.header();
}

std::string hex(const std::uint8_t* d, std::size_t n) {
    std::string s;
    char b[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        s += b;
    }
    return s;
}

// Plays one program: records a scripted round when scripted, else replays.
class PlayedProgram : public ReplayProgram {
public:
    // escapeAt: a replay's viewer presses Escape at that frame.
    // paintAt: the viewer's window wants painting at that frame of a replay.
    explicit PlayedProgram(bool scripted, int escapeAt = -1, int paintAt = -1)
        : scripted_(scripted), escapeAt_(escapeAt), paintAt_(paintAt) {
        windows.onClientRect = [this] { onFrame(); };
    }

    Observed play(const ReplayRequest& request, const std::string& programPath) {
        Observed o;
        o.exitCode = run(request, programPath);
        const platform::Md5Digest d = frames_.finish();
        o.frames = hex(d.data(), d.size());
        o.frameCount = frameCount_;
        o.offeredScore = offeredScore_;
        o.table = table_;
        return o;
    }

    // A replay's viewer minimises the window at that frame, and restores it 40 frames later.
    int minimiseAt = -1;
    // A replay's viewer presses Alt+F4 at that frame.
    int altF4At = -1;
    // The recorded game gets a new seed at that frame of its round.
    int reseedAt = -1;
    replay::Reseed reseed;

    // What the script made happen in the recorded round.
    int hits = 0, misses = 0, reloads = 0;
    bool scrolledByKeys = false, scrolledByMouse = false, typedName = false;

private:
    void onFrame() {
        if (++frameCount_ == kMostFrames) {
            ADD_FAILURE() << "the run does not end; state " << static_cast<int>(game().state);
            post(WM_CLOSE);
        }
        digestBackBuffer();
        if (game().state == GameState::Highscore && offeredScore_ < 0) offeredScore_ = game().screen.highscores.newScore;
        if (game().state == GameState::Title && offeredScore_ >= 0 && table_.empty()) table_ = game().screen.highscores.text();
        if (frameCount_ == escapeAt_) post(WM_KEYDOWN, VK_ESCAPE);
        if (frameCount_ == altF4At) post(WM_SYSKEYDOWN, VK_F4);
        if (frameCount_ == paintAt_) windows.needsPaint = true;
        if (minimiseAt >= 0 && frameCount_ == minimiseAt) {
            windows.minimised = true;
            // Some desktops hand the window procedure a focus change directly.
            windows.sendOnPoll(WM_ACTIVATE, activateParam(WA_INACTIVE, true));
            post(WM_ACTIVATE, activateParam(WA_INACTIVE, true));
        }
        if (minimiseAt >= 0 && frameCount_ == minimiseAt + 40) {
            windows.minimised = false;
            post(WM_ACTIVATE, activateParam(WA_ACTIVE, false));
        }
        // A recorded frame takes 20 ms; a replay's time is what it waits.
        if (scripted_) {
            script();
            clock.advance(20);
        }
    }

    void digestBackBuffer() {
        VideoSurface* back = game().display.backBuffer();
        LockedPixels px;
        if (back == nullptr || !back->lockReadOnly(px)) return;
        const std::size_t rowBytes = static_cast<std::size_t>(px.width) * (px.format.bitCount / 8);
        for (std::int32_t y = 0; y < px.height; ++y) frames_.update(px.pixels + y * px.pitch, rowBytes);
        back->unlock();
    }

    void post(std::uint32_t id, WParam w = 0, LParam l = 0) { windows.script(id, w, l); }
    void click(std::int32_t x, std::int32_t y) {
        post(WM_MOUSEMOVE, 0, pointParam(x, y));
        post(WM_LBUTTONDOWN, 0, pointParam(x, y));
    }

    // A figure on screen, if there is one.
    bool aim(std::int32_t& x, std::int32_t& y) {
        for (std::int32_t i = 0; i < game().world.typeCount(); ++i) {
            for (const Figure& f : game().world.typeAt(i)->figures) {
                if (f.screenX >= 0 && f.screenX < game().screen.settings.width && f.drawnY >= 0 && f.drawnY < game().screen.settings.height) {
                    x = f.screenX;
                    y = f.drawnY;
                    return true;
                }
            }
        }
        return false;
    }

    void script() {
        // Outcomes of the previous frame's input.
        if (game().state == GameState::Playing && lastShots_ >= 0) {
            if (game().screen.round.shotsLeft < lastShots_) (game().screen.round.score != lastScore_ ? hits : misses) += 1;
            if (game().screen.round.shotsLeft > lastShots_) ++reloads;
            if (game().view.scrollX != lastScroll_) (keyHeld_ ? scrolledByKeys : scrolledByMouse) = true;
        }
        lastShots_ = game().screen.round.shotsLeft;
        lastScore_ = game().screen.round.score;
        lastScroll_ = game().view.scrollX;

        switch (game().state) {
            case GameState::Title:
                if (!roundStarted_ && frameCount_ > 3) {
                    click(320, 240);
                    roundStarted_ = true;
                } else if (nameEntered_ && !leaving_) {
                    post(WM_KEYDOWN, VK_ESCAPE);  // to the table
                    leaving_ = true;
                }
                break;
            case GameState::Playing: {
                const int p = playFrame_++;
                if (p == reseedAt) program.reseed(reseed);
                if (p == 4) { post(WM_KEYDOWN, VK_RIGHT); keyHeld_ = true; }
                if (p == 14) { post(WM_KEYUP, VK_RIGHT); }
                if (p == 16) keyHeld_ = false;
                if (p == 30) post(WM_MOUSEMOVE, 0, pointParam(game().screen.settings.width - 1, 200));
                if (p == 45) post(WM_MOUSEMOVE, 0, pointParam(320, 240));
                if (p % 3 != 0 || (p > 25 && p < 50)) break;
                std::int32_t x = 0, y = 0;
                if (!game().screen.hasShots()) {
                    post(WM_RBUTTONDOWN);
                } else if (p % 9 == 0 || !aim(x, y)) {
                    click(3, game().screen.settings.height - 3);  // the corner, where no figure flies
                } else {
                    click(x, y);
                }
                break;
            }
            case GameState::Highscore:
                if (leaving_) {
                    if (!toCredits_) post(WM_KEYDOWN, VK_ESCAPE);
                    toCredits_ = true;
                } else if (game().screen.highscores.isUncovered() && ++uncoveredFrames_ == 2) {
                    // The score is offered while the first uncovered frame is drawn.
                    if (game().screen.highscores.editRow >= 0) {
                        for (const char c : std::string("Rekorder")) post(WM_CHAR, static_cast<WParam>(c));
                        post(WM_CHAR, 8);  // Backspace
                        post(WM_CHAR, 13);
                        typedName = true;
                    }
                    post(WM_CHAR, 13);  // the table is done
                    nameEntered_ = true;
                }
                break;
            case GameState::Credits:
                if (++creditFrames_ == 20) post(WM_KEYDOWN, VK_ESCAPE);
                break;
            default:
                break;
        }
    }

    bool scripted_;
    int escapeAt_;
    int paintAt_;
    platform::Md5 frames_;
    int frameCount_ = 0;
    std::int32_t offeredScore_ = -1;
    std::string table_;
    int playFrame_ = 0, creditFrames_ = 0, uncoveredFrames_ = 0;
    std::int32_t lastShots_ = -1, lastScore_ = 0, lastScroll_ = 0;
    bool roundStarted_ = false, keyHeld_ = false, nameEntered_ = false, leaving_ = false, toCredits_ = false;
};

class ReplayedRound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gamedata::Settings settings;
        settings.roundMinutes = 0;
        settings.roundSeconds = 4;
        settings.magazineSize = 4;
        settings.highscoreName = kTableName;
        program_ = new std::string(gamedata::writeProgram(rounddata::roundFiles(settings)));
    }
    static void TearDownTestSuite() {
        delete program_;
        program_ = nullptr;
    }

    // The player's stored table before the recording: low scores, so the round gets in.
    static void seedTable(TemporaryStore& store) {
        HighscoreTable table;
        table.setStore(&store.store);
        table.count = 9;
        for (std::int32_t i = 0; i < table.count; ++i) {
            const std::string name = "Alt " + std::to_string(i + 1);
            std::memcpy(table.names[i], name.c_str(), name.size() + 1);
            table.scores[i] = 9 - i;
        }
        ASSERT_TRUE(table.save(kTableName));
    }

    std::string recording() const { return store_.folder + "/round.rec"; }

    // Replays the file as fast as the machine can.
    static Observed replayFast(PlayedProgram& run, const std::string& path) {
        ReplayRequest request;
        request.replayPath = path;
        request.fast = true;
        return run.play(request, *program_);
    }

    // The first bytes of the recording, as a killed game or a broken copy leaves it.
    std::string cutRecording(double share) const {
        std::ifstream in(recording(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string path = store_.folder + "/cut.rec";
        std::ofstream(path, std::ios::binary) << bytes.substr(0, static_cast<std::size_t>(bytes.size() * share));
        return path;
    }

    static std::string* program_;
    TemporaryStore store_;  // a folder for the recording
};

std::string* ReplayedRound::program_ = nullptr;

TEST_F(ReplayedRound, TwoReplaysShowTheRecordedFramesScoreAndTable) {
    Observed recorded;
    std::uint64_t recordedSpan = 0;
    {
        PlayedProgram run(true);
        seedTable(run.temporaryStore);
        if (HasFatalFailure()) return;
        ReplayRequest request;
        request.recordPath = recording();
        const std::uint32_t start = run.clock.now();
        recorded = run.play(request, *program_);
        recordedSpan = run.clock.now() - start;
        EXPECT_EQ(recorded.exitCode, 0) << run.err();
        EXPECT_GT(run.hits, 0);
        EXPECT_GT(run.misses, 0);
        EXPECT_GT(run.reloads, 0);
        EXPECT_TRUE(run.scrolledByKeys);
        EXPECT_TRUE(run.scrolledByMouse);
        EXPECT_TRUE(run.typedName) << "the round's score made it into the table";
        EXPECT_GT(recorded.offeredScore, 0);
        EXPECT_NE(recorded.table.find("Rekorde, " + std::to_string(recorded.offeredScore)), std::string::npos)
            << recorded.table;
        EXPECT_NE(recorded.table.find("Alt 1, 9"), std::string::npos) << "the stored table was read";
        // The loop's watcher (the web page) heard how the game stood after each of the loop's frames:
        // the round, the table, Escape on the title to the table and to the end screen.
        EXPECT_GT(run.heard.frames, recorded.frameCount / 2);
        EXPECT_LE(run.heard.frames, recorded.frameCount);
        std::vector<int> states;
        for (const platform::LoopStand& s : run.heard.changes) {
            states.push_back(s.state);
            EXPECT_EQ(s.loading, s.state == static_cast<int>(GameState::Loading) ||
                                     s.state == static_cast<int>(GameState::Unloaded));
            EXPECT_EQ(s.title, s.state == static_cast<int>(GameState::Title));
            EXPECT_EQ(s.playing, s.state == static_cast<int>(GameState::Playing));
        }
        const std::vector<int> expected{static_cast<int>(GameState::Title), static_cast<int>(GameState::Playing),
                                        static_cast<int>(GameState::Highscore), static_cast<int>(GameState::Title),
                                        static_cast<int>(GameState::Highscore), static_cast<int>(GameState::Credits)};
        EXPECT_EQ(states, expected);
    }
    std::ifstream file(recording(), std::ios::binary | std::ios::ate);
    std::printf("a %d-second round with its table: %lld bytes\n", 4, static_cast<long long>(file.tellg()));
    // A seed for the replay fuzz corpus: REPLAY_KEEP_RECORDING=path keeps a copy.
    if (const char* keep = std::getenv("REPLAY_KEEP_RECORDING")) {
        std::ifstream in(recording(), std::ios::binary);
        std::ofstream(keep, std::ios::binary) << in.rdbuf();
    }

    for (int i = 0; i < 2; ++i) {
        PlayedProgram run(false);  // a fresh store: what the table was comes from the recording
        const Observed replayed = replayFast(run, recording());
        EXPECT_EQ(replayed.exitCode, 0) << run.err();
        EXPECT_EQ(run.err(), "");
        EXPECT_EQ(replayed.frameCount, recorded.frameCount) << "replay " << i;
        EXPECT_EQ(replayed.frames, recorded.frames) << "replay " << i;
        EXPECT_EQ(replayed.offeredScore, recorded.offeredScore) << "replay " << i;
        EXPECT_EQ(replayed.table, recorded.table) << "replay " << i;
        // One line sums it up: the round with its score and name, and every checkpoint matched.
        const std::string expected = "replay: rounds 1 (" + std::to_string(recorded.offeredScore) + " \"Rekorde\"); frames ";
        EXPECT_EQ(run.printed.rfind(expected, 0), 0u) << run.printed;
        EXPECT_NE(run.printed.find("; all "), std::string::npos) << run.printed;
        EXPECT_EQ(run.printed.find("(0)"), std::string::npos) << run.printed;

        HighscoreTable stored;
        stored.setStore(&run.temporaryStore.store);
        EXPECT_FALSE(stored.load(kTableName)) << "a replay saves no table";
    }

    {
        // A replay with a state log: the screens in their order, the score as it
        // grew in the round, the curtain up before the row took the name.
        PlayedProgram run(false);
        ReplayRequest request;
        request.replayPath = recording();
        request.fast = true;
        request.stateLogPath = store_.folder + "/state.log";
        EXPECT_EQ(run.play(request, *program_).exitCode, 0) << run.err();
        std::ifstream in(request.stateLogPath);
        std::vector<std::string> events;
        std::uint64_t lastFrame = 0, frame = 0;
        std::uint32_t tick = 0;
        std::string what, value, line;
        std::int32_t lastScore = -1;
        bool inRound = false;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            value.clear();
            fields >> frame >> tick >> what;
            std::getline(fields >> std::ws, value);
            EXPECT_GE(frame, lastFrame) << line;
            lastFrame = frame;
            if (what == "state") inRound = value == "playing";
            if (what == "score" && inRound) {
                EXPECT_GT(std::stoi(value), lastScore) << line;
                lastScore = std::stoi(value);
            }
            if (what == "round-over") {
                EXPECT_EQ(std::stoi(value), recorded.offeredScore) << line;
            }
            if (what == "state" || what == "curtain" || what == "name-entry" || what == "name-taken" ||
                what == "round-over") {
                // The row and the score are checked on their own.
                events.push_back(what == "name-entry" || what == "round-over" ? what : what + " " + value);
            }
        }
        EXPECT_LE(lastScore, recorded.offeredScore) << "a last hit may come in the frame the round ends";
        const std::vector<std::string> expected{"state title", "state playing", "round-over", "state highscore", "curtain up",
                                                "name-entry", "name-taken Rekorde", "state title"};
        ASSERT_GE(events.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<long>(expected.size())),
                  expected);
    }
    {
        // At the recorded pace the replay waits out the recorded time.
        PlayedProgram run(false);
        ReplayRequest request;
        request.replayPath = recording();
        const Observed paced = run.play(request, *program_);
        EXPECT_EQ(paced.frames, recorded.frames);
        // All of the recorded time but the loading, which runs before the loop.
        EXPECT_LE(run.slept(), recordedSpan);
        EXPECT_GE(run.slept() + 300, recordedSpan);
    }
    {
        // The viewer's window wants painting during the replay: it is painted
        // by the default handling, and the game never hears of it.
        PlayedProgram run(false, -1, 50);
        const Observed painted = replayFast(run, recording());
        EXPECT_EQ(painted.exitCode, 0) << run.err();
        EXPECT_EQ(painted.frames, recorded.frames);
        EXPECT_FALSE(run.windows.needsPaint);
        EXPECT_EQ(run.windows.paintsQueued, 1);
    }
    {
        // The viewer minimises the window and takes the focus away, then brings
        // it back: the game still sees the recorded window and plays the same.
        PlayedProgram run(false);
        run.minimiseAt = 60;
        ReplayRequest request;
        request.replayPath = recording();
        request.fast = true;
        request.summaryPath = store_.folder + "/summary.txt";
        const Observed minimised = run.play(request, *program_);
        EXPECT_EQ(minimised.exitCode, 0) << run.err();
        EXPECT_EQ(minimised.frames, recorded.frames);
        std::ifstream summary(request.summaryPath);
        const std::string written((std::istreambuf_iterator<char>(summary)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written, run.printed) << "--summary writes the line it prints";
        EXPECT_NE(written.find("; all "), std::string::npos) << written;
    }
    {
        PlayedProgram run(false, 100);
        const Observed stopped = replayFast(run, recording());
        EXPECT_EQ(stopped.exitCode, 0) << "Escape ends a replay as the viewer wants";
        EXPECT_EQ(run.err(), "");
        EXPECT_LE(stopped.frameCount, 101);
        EXPECT_FALSE(run.windows.windowAlive) << "the replay's end closes the game's window";
    }
    {
        // Alt+F4 stops it the same way: the close it becomes is the viewer's,
        // never the game's, which would end and leave the replay without a window.
        PlayedProgram run(false);
        run.altF4At = 100;
        const Observed closed = replayFast(run, recording());
        EXPECT_EQ(closed.exitCode, 0) << run.err();
        EXPECT_EQ(run.err(), "");
        EXPECT_LE(closed.frameCount, 101);
    }
    {
        // The header names the seed the game started from, the program and its platform.
        const replay::ReplayHeader header = headerOf(recording());
        EXPECT_EQ(header.version, 3);
        EXPECT_EQ(header.startSeed, 1u);
        EXPECT_EQ(header.platform, "linux");
        EXPECT_FALSE(header.programVersion.empty());
    }
    {
        // The round's end as the recording holds it: a score that is not the
        // game's, and no end at all where the game ends the round.
        struct Case {
            const char* what;
            std::function<bool(replay::ReplayEvent&)> edit;
            std::string problem;
        } cases[] = {
            {"a better score", [](replay::ReplayEvent& e) {
                 if (e.kind == replay::ReplayEvent::Kind::RoundEnd) e.roundEnd.score += 50;
                 return true;
             },
             ": round 1 ended with " + std::to_string(recorded.offeredScore) + " \"Rekorde\", recorded " +
                 std::to_string(recorded.offeredScore + 50) + " \"Rekorde\""},
            {"no round's end", [](replay::ReplayEvent& e) { return e.kind != replay::ReplayEvent::Kind::RoundEnd; },
             ": round 1 ended with " + std::to_string(recorded.offeredScore) + " \"Rekorde\" where the recording ends none"},
        };
        for (const Case& c : cases) {
            const std::string path = store_.folder + "/round-end.rec";
            rewrite(recording(), path, replay::kVersion, c.edit);
            PlayedProgram run(false);
            const Observed parted = replayFast(run, path);
            EXPECT_EQ(parted.exitCode, 2) << c.what;
            EXPECT_NE(run.err().find(c.problem), std::string::npos) << c.what << ": " << run.err();
            EXPECT_LT(parted.frameCount, recorded.frameCount) << c.what;
        }
    }
    {
        // The recording says the fourth checkpoint saw 50 points more than the
        // game makes: the replay stops right there and says what differs.
        const std::string path = store_.folder + "/edited.rec";
        int checkpoints = 0;
        std::ifstream head(recording(), std::ios::binary);
        replay::ReplayReader headReader(head);
        ASSERT_TRUE(headReader.readHeader());
        const std::uint32_t startTick = headReader.header().startTick;
        std::uint32_t lastTick = 0;
        std::string expected;
        rewrite(recording(), path, replay::kVersion, [&](replay::ReplayEvent& e) {
            if (e.kind == replay::ReplayEvent::Kind::Step) lastTick = e.step.tick;
            if (e.kind == replay::ReplayEvent::Kind::Checkpoint && ++checkpoints == 4) {
                expected = "edited.rec: out of step at " + replay::secondsText(lastTick - startTick) + ": score " +
                           std::to_string(e.checkpoint.score) + ", recorded " + std::to_string(e.checkpoint.score + 50) +
                           "\n";
                e.checkpoint.score += 50;
            }
            return true;
        });
        PlayedProgram run(false);
        const Observed edited = replayFast(run, path);
        EXPECT_EQ(edited.exitCode, 2);
        ASSERT_FALSE(expected.empty());
        EXPECT_NE(run.err().find(expected), std::string::npos) << run.err() << " where " << expected << " was expected";
        EXPECT_NE(run.printed.find("; 3 checkpoints matched; out of step at"), std::string::npos) << run.printed;
        EXPECT_LT(edited.frameCount, recorded.frameCount);
    }
    {
        // Every shot after the one that started the round moved to the corner
        // where no figure flies: the game parts from the recording.
        const std::string path = store_.folder + "/missed.rec";
        int clicks = 0;
        rewrite(recording(), path, replay::kVersion, [&clicks](replay::ReplayEvent& e) {
            if (e.kind == replay::ReplayEvent::Kind::Step && e.step.message.id == WM_LBUTTONDOWN && ++clicks > 1) {
                e.step.message.lParam = pointParam(3, 477);
            }
            return true;
        });
        PlayedProgram run(false);
        const Observed missed = replayFast(run, path);
        EXPECT_EQ(missed.exitCode, 2);
        EXPECT_NE(run.err().find("missed.rec: "), std::string::npos) << run.err();
        EXPECT_LT(missed.frameCount, recorded.frameCount);
    }
    for (const double share : {0.5, 0.9}) {
        PlayedProgram run(false);
        const Observed cut = replayFast(run, cutRecording(share));
        EXPECT_EQ(cut.exitCode, 2) << share;
        EXPECT_NE(run.err().find("cut.rec: the "), std::string::npos) << run.err();
        EXPECT_GT(cut.frameCount, 10) << "what the file holds is played";
        EXPECT_LT(cut.frameCount, recorded.frameCount);
        EXPECT_FALSE(run.windows.windowAlive) << "the replay's end closes the game's window";
    }
}

TEST_F(ReplayedRound, TheReplayDrawsFromTheRecordedSeeds) {
    // Seeded again a second into the round, with figures already spawned
    // from the start seed: both seeds decide what the replay draws.
    Observed recorded;
    {
        PlayedProgram run(true);
        seedTable(run.temporaryStore);
        if (HasFatalFailure()) return;
        run.reseedAt = 50;
        run.reseed = replay::Reseed{0x2345678, "ticket-1"};
        ReplayRequest request;
        request.recordPath = recording();
        recorded = run.play(request, *program_);
        ASSERT_EQ(recorded.exitCode, 0) << run.err();
    }
    int seeds = 0;
    rewrite(recording(), store_.folder + "/copy.rec", replay::kVersion, [&seeds](replay::ReplayEvent& e) {
        if (e.kind == replay::ReplayEvent::Kind::Seed) {
            ++seeds;
            EXPECT_EQ(e.seed.seed, 0x2345678u);
            EXPECT_EQ(e.seed.ticket, "ticket-1");
        }
        return true;
    });
    EXPECT_EQ(seeds, 1);
    {
        PlayedProgram run(false);
        const Observed replayed = replayFast(run, recording());
        EXPECT_EQ(replayed.exitCode, 0) << run.err();
        EXPECT_EQ(replayed.frames, recorded.frames);
        EXPECT_NE(run.printed.find("; all "), std::string::npos) << run.printed;
    }
    // One bit of either seed changed: the figures come elsewhere and the replay says so.
    struct Case {
        const char* what;
        std::uint32_t startBit;
        std::uint32_t seedBit;
    } cases[] = {
        {"the start seed's bit 0", 1u, 0},
        {"the start seed's bit 30", 1u << 30, 0},
        {"the new seed's bit 0", 0, 1u},
        {"the new seed's bit 30", 0, 1u << 30},
    };
    for (const Case& c : cases) {
        const std::string path = store_.folder + "/seed.rec";
        rewrite(
            recording(), path, [&c](replay::ReplayHeader& h) { h.startSeed ^= c.startBit; },
            [&c](replay::ReplayEvent& e) {
                if (e.kind == replay::ReplayEvent::Kind::Seed) e.seed.seed ^= c.seedBit;
                return true;
            });
        PlayedProgram run(false);
        const Observed parted = replayFast(run, path);
        EXPECT_EQ(parted.exitCode, 2) << c.what;
        EXPECT_NE(run.err().find("seed.rec: out of step at "), std::string::npos) << c.what << ": " << run.err();
    }
}

// A recording made by the game before it drew its own numbers: it carries
// every draw, and plays with them.
TEST_F(ReplayedRound, AVersion2RecordingPlaysWithTheDrawsItCarries) {
    const std::string fixture = SHOOTER_SOURCE_DIR "/tests/replay/fixtures/round-v2.rec";
    ASSERT_EQ(headerOf(fixture).version, 2);
    std::string recordedSummary;
    rewrite(fixture, store_.folder + "/copy.rec", 2, [&recordedSummary](replay::ReplayEvent& e) {
        if (e.kind == replay::ReplayEvent::Kind::Summary) recordedSummary = replay::summaryText(e.summary);
        return true;
    });
    ASSERT_FALSE(recordedSummary.empty());
    Observed played;
    {
        PlayedProgram run(false);
        played = replayFast(run, fixture);
        EXPECT_EQ(played.exitCode, 0) << run.err();
        EXPECT_EQ(run.printed.rfind("replay: " + recordedSummary + "; all checkpoints matched", 0), 0u) << run.printed;
    }
    {
        // One draw less than the game makes: the replay stops where they part.
        const std::string path = store_.folder + "/other-build.rec";
        bool dropped = false;
        rewrite(fixture, path, 2, [&dropped](replay::ReplayEvent& e) {
            return e.kind != replay::ReplayEvent::Kind::Random || std::exchange(dropped, true);
        });
        PlayedProgram run(false);
        EXPECT_EQ(replayFast(run, path).exitCode, 2);
        EXPECT_NE(run.err().find("the game asked for a random number where the recording holds"),
                  std::string::npos)
            << run.err();
    }
    {
        // Written as version 1, without client areas, checkpoints and summary:
        // it still plays, unchecked.
        const std::string path = store_.folder + "/version1.rec";
        rewrite(fixture, path, 1, [](replay::ReplayEvent& e) {
            return e.kind != replay::ReplayEvent::Kind::ClientArea && e.kind != replay::ReplayEvent::Kind::Checkpoint &&
                   e.kind != replay::ReplayEvent::Kind::Summary;
        });
        PlayedProgram run(false);
        const Observed old = replayFast(run, path);
        EXPECT_EQ(old.exitCode, 0) << run.err();
        EXPECT_EQ(old.frames, played.frames);
        EXPECT_NE(run.printed.find("; no checkpoints (a version-1 recording)"), std::string::npos) << run.printed;
    }
}

}  // namespace

namespace {

// A game on the title screen that Alt+F4 closes after a few frames. On the
// way the window loses the focus and gets it back, which the system tells the
// window procedure directly while the loop asks for messages.
class ClosedByKeys : public ReplayProgram {
public:
    explicit ClosedByKeys(bool scripted) : scripted_(scripted) {
        windows.onClientRect = [this] {
            ++frames;
            if (!scripted_) return;
            if (frames == 10) windows.sendOnPoll(WM_ACTIVATE, activateParam(WA_INACTIVE, true));
            if (frames == 30) windows.script(WM_SYSKEYDOWN, VK_F4);
            clock.advance(20);
        };
        windows.onIdle = [this] {
            // Inactive, the loop waits: a while later the window is active again.
            if (!scripted_ || game().mainWindow.active) return;
            clock.advance(500);
            windows.sendOnPoll(WM_ACTIVATE, activateParam(WA_ACTIVE, false));
            windows.script(WM_MOUSEMOVE, 0, pointParam(100, 100));
        };
    }
    int frames = 0;

private:
    bool scripted_;
};

TEST_F(ReplayedRound, ARecordedAltF4EndsTheReplayWhereTheRecordingEnded) {
    const std::string path = store_.folder + "/alt-f4.rec";
    int recordedFrames = 0;
    {
        ClosedByKeys run(true);
        ReplayRequest request;
        request.recordPath = path;
        EXPECT_EQ(run.run(request, *program_), 0) << run.err();
        recordedFrames = run.frames;
        EXPECT_FALSE(run.windows.windowAlive) << "Alt+F4 closed the window";
        EXPECT_GT(run.windows.waits, 0) << "the inactive game waited";
    }
    ClosedByKeys run(false);
    ReplayRequest request;
    request.replayPath = path;
    request.fast = true;
    EXPECT_EQ(run.run(request, *program_), 0) << run.err();
    EXPECT_EQ(run.err(), "");
    EXPECT_EQ(run.frames, recordedFrames);
    EXPECT_NE(run.printed.find("; all "), std::string::npos) << "not stopped by the viewer: " << run.printed;
}

}  // namespace
