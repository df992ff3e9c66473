// A round recorded through the real loop, window procedure and frame on
// fakes, then played back twice from its file: each replay must see the same
// frames, the same score and the same table as the recorded game did.
#include <gtest/gtest.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "../shell/game_data.h"
#include "../shell/round_data.h"
#include "fakes/temporary_store.h"
#include "highscore/highscore_table.h"
#include "platform/messages.h"
#include "replay/replay_reader.h"
#include "fakes/replay_program.h"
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
    explicit PlayedProgram(bool scripted, int escapeAt = -1) : scripted_(scripted), escapeAt_(escapeAt) {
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
                if (f.screenX >= 0 && f.screenX < game().screen.width && f.drawnY >= 0 && f.drawnY < game().screen.height) {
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
            if (game().screen.shotsLeft < lastShots_) (game().screen.score != lastScore_ ? hits : misses) += 1;
            if (game().screen.shotsLeft > lastShots_) ++reloads;
            if (game().scrollX != lastScroll_) (keyHeld_ ? scrolledByKeys : scrolledByMouse) = true;
        }
        lastShots_ = game().screen.shotsLeft;
        lastScore_ = game().screen.score;
        lastScroll_ = game().scrollX;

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
                if (p == 4) { post(WM_KEYDOWN, VK_RIGHT); keyHeld_ = true; }
                if (p == 14) { post(WM_KEYUP, VK_RIGHT); }
                if (p == 16) keyHeld_ = false;
                if (p == 30) post(WM_MOUSEMOVE, 0, pointParam(game().screen.width - 1, 200));
                if (p == 45) post(WM_MOUSEMOVE, 0, pointParam(320, 240));
                if (p % 3 != 0 || (p > 25 && p < 50)) break;
                std::int32_t x = 0, y = 0;
                if (!game().screen.hasShots()) {
                    post(WM_RBUTTONDOWN);
                } else if (p % 9 == 0 || !aim(x, y)) {
                    click(3, game().screen.height - 3);  // the corner, where no figure flies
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
        ReplayRequest request;
        request.replayPath = recording();
        request.fast = true;
        const Observed replayed = run.play(request, *program_);
        EXPECT_EQ(replayed.exitCode, 0) << run.err();
        EXPECT_EQ(run.err(), "");
        EXPECT_EQ(replayed.frameCount, recorded.frameCount) << "replay " << i;
        EXPECT_EQ(replayed.frames, recorded.frames) << "replay " << i;
        EXPECT_EQ(replayed.offeredScore, recorded.offeredScore) << "replay " << i;
        EXPECT_EQ(replayed.table, recorded.table) << "replay " << i;

        HighscoreTable stored;
        stored.setStore(&run.temporaryStore.store);
        EXPECT_FALSE(stored.load(kTableName)) << "a replay saves no table";
    }

    {
        // At the recorded pace the replay waits out the recorded time.
        PlayedProgram run(false);
        ReplayRequest request;
        request.replayPath = recording();
        const Observed paced = run.play(request, *program_);
        EXPECT_EQ(paced.frames, recorded.frames);
        // All of the recorded time but the loading, which runs before the loop.
        EXPECT_LE(run.slept, recordedSpan);
        EXPECT_GE(run.slept + 300, recordedSpan);
    }
    {
        PlayedProgram run(false, 100);
        ReplayRequest request;
        request.replayPath = recording();
        request.fast = true;
        const Observed stopped = run.play(request, *program_);
        EXPECT_EQ(stopped.exitCode, 0) << "Escape ends a replay as the viewer wants";
        EXPECT_EQ(run.err(), "");
        EXPECT_LE(stopped.frameCount, 101);
    }
    {
        // A recording whose game drew one random number less than this one
        // does: the replay stops where they part.
        std::ifstream in(recording(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream scan(bytes);
        replay::ReplayReader reader(scan);
        ASSERT_TRUE(reader.readHeader());
        replay::ReplayEvent event;
        for (std::uint64_t start = reader.offset(); reader.next(event) == replay::ReplayReader::Status::Event;
             start = reader.offset()) {
            if (event.kind == replay::ReplayEvent::Kind::Random) {
                bytes.erase(start, reader.offset() - start);
                break;
            }
        }
        const std::string path = store_.folder + "/other-build.rec";
        std::ofstream(path, std::ios::binary) << bytes;
        PlayedProgram run(false);
        ReplayRequest request;
        request.replayPath = path;
        request.fast = true;
        const Observed parted = run.play(request, *program_);
        EXPECT_EQ(parted.exitCode, 2);
        EXPECT_NE(run.err().find("the game asked for a random number where the recording holds"),
                  std::string::npos)
            << run.err();
    }
    for (const double share : {0.5, 0.97}) {
        PlayedProgram run(false);
        ReplayRequest request;
        request.replayPath = cutRecording(share);
        request.fast = true;
        const Observed cut = run.play(request, *program_);
        EXPECT_EQ(cut.exitCode, 2) << share;
        EXPECT_NE(run.err().find("cut.rec: the "), std::string::npos) << run.err();
        EXPECT_GT(cut.frameCount, 10) << "what the file holds is played";
        EXPECT_LT(cut.frameCount, recorded.frameCount);
    }
}

}  // namespace
