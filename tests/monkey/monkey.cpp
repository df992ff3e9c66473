#include "monkey.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "archive/data_format.h"
#include "fakes/heap_use.h"
#include "fakes/replay_program.h"
#include "highscore/highscore_table.h"
#include "platform/messages.h"
#include "shell/game_data.h"
#include "shell/round_data.h"
#include "world/figure_world.h"

using namespace platform;

namespace monkey {

std::string writeGame(std::int32_t roundSeconds) {
    gamedata::Settings settings;
    settings.roundMinutes = roundSeconds / 60;
    settings.roundSeconds = roundSeconds % 60;
    settings.highscoreName = "Monkey";
    std::map<std::string, fixture::Bytes> files = rounddata::roundFiles(settings);
    // Besides the round game's figures, one that costs points and stands in
    // front of the scenery, so the score really is pushed towards 0, and one
    // that bobs in from the left and takes three hits.
    std::vector<rounddata::FigureSpec> types = rounddata::figureTypes();
    types.push_back({240, 60, 4, 80, 30, -150, 8, 1, 40, 2, false});
    types.push_back({120, 30, 0, 50, 10, 500, 4, 3, 20, 2, true});
    files[dataformat::kFiguresFile] = rounddata::figureFile(types);
    return gamedata::writeProgram(files);
}

namespace {

// The game's lists have no fixed limits: effects and popups live a few
// seconds and keys until they are let go and polled once more. The monkey
// fires at most a few shots and presses at most a few keys a frame, so these
// are far above anything a working game holds and far below a list that only grows.
constexpr std::size_t kMostPopups = 256;
constexpr std::size_t kMostEffects = 256;
constexpr std::size_t kMostKeys = 32;

// The game's own random numbers come from the program; the player has its own.
class Player {
public:
    explicit Player(std::uint32_t seed) : rng_(seed) {}
    bool oneIn(std::uint32_t n) { return n != 0 && std::uniform_int_distribution<std::uint32_t>(0, n - 1)(rng_) == 0; }
    std::int32_t between(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(rng_);
    }

private:
    std::mt19937 rng_;
};

// How often (one frame in N, 0: never) the player does each thing in a state.
struct Habits {
    std::uint32_t click, rightClick, move, edgeHold, arrow, escape, displaySwitch, typed;
};

Habits habitsIn(GameState state) {
    switch (state) {
        // On the title a round starts soon: most frames are to be played inside rounds.
        case GameState::Title: return {40, 50, 5, 300, 200, 3000, 2000, 50};
        case GameState::Playing: return {4, 25, 3, 250, 150, 12000, 15000, 150};
        case GameState::Highscore: return {150, 100, 10, 0, 300, 1500, 3000, 4};
        case GameState::Credits: return {300, 50, 10, 0, 300, 400, 3000, 50};
        default: return {100, 100, 10, 0, 0, 0, 0, 0};
    }
}

// What a run ended with; a replay must end with the same.
struct Ending {
    int exitCode = -1;
    std::int64_t frames = 0;
    GameState state = GameState::Unloaded;
    std::int32_t score = 0;
    std::string table;
};

class MonkeyRun : public ReplayProgram {
public:
    // expected: the recorded game's trace after each frame, for a replay to follow.
    MonkeyRun(const RunOptions& options, bool playing, const std::vector<std::uint64_t>* expected = nullptr)
        : options_(options), playing_(playing), expected_(expected), player_(options.seed) {
        if (playing) traces_.reserve(static_cast<std::size_t>(options.frames) + 1000);
        windows.onClientRect = [this] { onFrame(); };
    }

    Ending play(const ReplayRequest& request) {
        Ending e;
        e.exitCode = run(request, options_.programPath);
        e.frames = frames_;
        e.state = game().state;
        e.score = game().screen.round.score;
        e.table = game().screen.highscores.text();
        return e;
    }

    const std::string& finding() const { return finding_; }
    const std::vector<std::uint64_t>& traces() const { return traces_; }
    std::int64_t playingFrames() const { return playingFrames_; }
    std::int64_t checks() const { return checks_; }

private:
    void onFrame() {
        Game& g = game();
        if (finding_.empty()) {
            check(g);
            ++checks_;
        }
        if (g.state == GameState::Playing) ++playingFrames_;
        mix(static_cast<std::uint64_t>(g.state));
        mix(static_cast<std::uint64_t>(g.screen.round.score));
        mix(static_cast<std::uint64_t>(g.screen.round.shotsLeft));
        mix(static_cast<std::uint64_t>(g.view.scrollX));
        for (std::int32_t i = 0; i < g.world.typeCount(); ++i) {
            for (const Figure& f : g.world.typeAt(i)->figures) {
                mix(static_cast<std::uint64_t>(f.screenX));
                mix(static_cast<std::uint64_t>(f.drawnY));
            }
        }
        for (const ScorePopup& p : g.world.popups()) mix(static_cast<std::uint64_t>(p.y));
        mix(g.world.effects().size());
        if (playing_) traces_.push_back(trace_);
        if (expected_ != nullptr && finding_.empty() &&
            (frames_ >= static_cast<std::int64_t>(expected_->size()) || (*expected_)[frames_] != trace_)) {
            fail("the game went otherwise than it was recorded");
        }
        ++frames_;
        // The fake window system's log of what it was asked is the test's memory, not the game's.
        windows.posted.clear();
        windows.defaulted.clear();
        windows.cursorCalls.clear();
        if (!playing_ || closing_) return;
        // Each seed plays other figures: the game is seeded after its first frame.
        if (frames_ == 1) program.reseed(replay::Reseed{(options_.seed * 2654435761u + 1) & 0x7FFFFFFFu, ""});
        if (!finding_.empty() || frames_ >= options_.frames) {
            windows.script(WM_CLOSE);
            closing_ = true;
            return;
        }
        act(g);
        // A jump now and then: a machine that slept, a debugger that held the game.
        clock.advance(player_.oneIn(3000) ? static_cast<std::uint32_t>(player_.between(1000, 180000))
                                          : static_cast<std::uint32_t>(player_.between(0, 40)));
    }

    void fail(const std::string& what) {
        std::ostringstream s;
        s << "seed " << options_.seed << ", frame " << frames_ << ": " << what;
        finding_ = s.str();
    }

    void check(Game& g) {
        const auto state = static_cast<std::int32_t>(g.state);
        if (state < static_cast<std::int32_t>(GameState::Unloaded) || state > static_cast<std::int32_t>(GameState::Credits)) {
            return fail("state " + std::to_string(state));
        }
        if (g.screen.round.score < 0) return fail("score " + std::to_string(g.screen.round.score));
        if (g.screen.round.shotsLeft < 0 || g.screen.round.shotsLeft > g.screen.settings.magazineSize) {
            return fail("shots " + std::to_string(g.screen.round.shotsLeft) + " of " + std::to_string(g.screen.settings.magazineSize));
        }
        for (std::int32_t i = 0; i < g.world.typeCount(); ++i) {
            const FigureType& t = *g.world.typeAt(i);
            const auto cap = static_cast<std::size_t>(std::max(0, std::min(t.maxCount, FigureWorld::kMostFiguresPerType)));
            if (t.figures.size() > cap) {
                return fail("type " + std::to_string(i) + " has " + std::to_string(t.figures.size()) +
                            " figures, at most " + std::to_string(cap));
            }
        }
        if (g.world.popups().size() > kMostPopups) return fail(std::to_string(g.world.popups().size()) + " popups");
        if (g.world.effects().size() > kMostEffects) return fail(std::to_string(g.world.effects().size()) + " effects");
        if (g.keyboard.size() > kMostKeys) return fail(std::to_string(g.keyboard.size()) + " keys held");
        const HighscoreTable& table = g.screen.highscores;
        if (table.count < 0 || table.count > HighscoreTable::kCapacity) {
            return fail("table of " + std::to_string(table.count) + " rows");
        }
        if (table.editRow < -1 || table.editRow >= HighscoreTable::kCapacity) {
            return fail("name typed into row " + std::to_string(table.editRow) + " of " + std::to_string(table.count));
        }
        for (std::int32_t i = 1; i < table.count; ++i) {
            if (table.scores[i] > table.scores[i - 1]) return fail("table out of order:\n" + table.text());
        }
        if (frames_ >= options_.heapWarmUp && frames_ % options_.heapEvery == 0) {
            const auto heap = static_cast<std::int64_t>(heapInUse());
            if (heapAfterWarmUp_ < 0) heapAfterWarmUp_ = heap;
            if (heap > heapAfterWarmUp_ + options_.heapSlack) {
                return fail("heap grew from " + std::to_string(heapAfterWarmUp_) + " to " + std::to_string(heap) +
                            " bytes");
            }
        }
    }

    void act(Game& g) {
        const Habits h = habitsIn(g.state);
        const std::int32_t w = g.screen.settings.width;
        const std::int32_t ht = g.screen.settings.height;
        if (edgeFrames_ > 0) {
            --edgeFrames_;
        } else if (player_.oneIn(h.edgeHold)) {
            // Parked at an edge, or just outside it, for a while: the landscape scrolls.
            edgeFrames_ = player_.between(20, 400);
            mouseX_ = player_.oneIn(2) ? player_.between(-20, 3) : w - 1 - player_.between(-20, 3);
            mouseY_ = player_.between(-10, ht + 10);
            moveTo(mouseX_, mouseY_);
        } else if (player_.oneIn(h.move)) {
            mouseX_ = player_.between(-40, w + 40);
            mouseY_ = player_.between(-40, ht + 40);
            moveTo(mouseX_, mouseY_);
        }
        if (player_.oneIn(h.click)) {
            if (edgeFrames_ == 0 && player_.oneIn(2)) {
                mouseX_ = player_.between(-40, w + 40);
                mouseY_ = player_.between(-40, ht + 40);
                moveTo(mouseX_, mouseY_);
            }
            windows.script(player_.oneIn(8) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 0, pointParam(mouseX_, mouseY_));
            windows.script(WM_LBUTTONUP, 0, pointParam(mouseX_, mouseY_));
        }
        if (player_.oneIn(h.rightClick)) {
            windows.script(WM_RBUTTONDOWN, 0, pointParam(mouseX_, mouseY_));
            windows.script(WM_RBUTTONUP, 0, pointParam(mouseX_, mouseY_));
        }
        holdArrows(h);
        if (player_.oneIn(h.typed)) type();
        if (player_.oneIn(h.escape)) key(VK_ESCAPE);
        if (player_.oneIn(h.displaySwitch)) {
            // Alt+Enter, as the desktop's key events become it; F11 is the same request alone.
            const bool altEnter = player_.oneIn(2);
            if (altEnter) windows.script(WM_SYSKEYDOWN, VK_RETURN, 1);
            windows.script(WM_SYSCHAR, kCharReturn, 1);
            if (altEnter) windows.script(WM_SYSKEYUP, VK_RETURN, 1 | (3u << 30));
        }
    }

    void holdArrows(const Habits& h) {
        if (arrowFrames_ > 0) {
            if (--arrowFrames_ == 0) {
                windows.script(WM_KEYUP, arrow_, 1 | (3u << 30));
            } else if (arrowFrames_ % 3 == 0) {
                windows.script(WM_KEYDOWN, arrow_, 1 | (1u << 30));  // auto-repeat
            }
        } else if (player_.oneIn(h.arrow)) {
            arrow_ = player_.oneIn(2) ? VK_LEFT : VK_RIGHT;
            arrowFrames_ = player_.between(1, 300);
            windows.script(WM_KEYDOWN, arrow_, 1);
        }
    }

    void type() {
        static constexpr char kTyped[] = "abcdefghijklmnopqrstuvwxyzABCXYZ0123456789 ";
        // What no name takes: controls, punctuation, code-page letters, a character beyond them.
        static constexpr WParam kOdd[] = {0, 1, 9, 27, 127, '!', '.', 0xE4, 0xDF, 0xFF, 0x20AC};
        const std::int32_t pick = player_.between(0, 11);
        if (pick == 0) return key(VK_BACK, 8);
        if (pick == 1) return key(VK_RETURN, 13);
        if (pick == 2) {
            const auto odd = static_cast<std::int32_t>(sizeof kOdd / sizeof kOdd[0]);
            windows.script(WM_CHAR, kOdd[player_.between(0, odd - 1)], 1);
            return;
        }
        windows.script(WM_CHAR, static_cast<WParam>(kTyped[player_.between(0, static_cast<std::int32_t>(sizeof kTyped) - 2)]), 1);
    }

    // A key pressed and let go, with the character it types, if any.
    void key(WParam vk, WParam typed = 0) {
        windows.script(WM_KEYDOWN, vk, 1);
        if (typed != 0) windows.script(WM_CHAR, typed, 1);
        windows.script(WM_KEYUP, vk, 1 | (3u << 30));
    }

    void moveTo(std::int32_t x, std::int32_t y) { windows.script(WM_MOUSEMOVE, 0, pointParam(x, y)); }

    void mix(std::uint64_t v) {
        trace_ ^= v;
        trace_ *= 1099511628211ull;
    }

    const RunOptions& options_;
    const bool playing_;
    const std::vector<std::uint64_t>* expected_;
    std::vector<std::uint64_t> traces_;
    Player player_;
    std::string finding_;
    std::int64_t frames_ = 0;
    std::int64_t playingFrames_ = 0;
    std::int64_t checks_ = 0;
    std::int64_t heapAfterWarmUp_ = -1;
    // State, score, gun, scroll, figures and popups of every frame so far.
    std::uint64_t trace_ = 1469598103934665603ull;
    bool closing_ = false;
    std::int32_t mouseX_ = 320;
    std::int32_t mouseY_ = 240;
    std::int32_t edgeFrames_ = 0;
    std::int32_t arrowFrames_ = 0;
    WParam arrow_ = VK_LEFT;
};

const char* stateName(GameState s) {
    static const char* const kNames[] = {"Unloaded", "Loading", "Title", "Playing", "Highscore", "Credits"};
    const auto i = static_cast<std::size_t>(s);
    return i < 6 ? kNames[i] : "?";
}

// What differs between the recorded game's end and its replay's, or empty.
std::string difference(const Ending& recorded, const Ending& replayed) {
    std::ostringstream s;
    if (replayed.exitCode != recorded.exitCode) {
        s << "exit code " << replayed.exitCode << " instead of " << recorded.exitCode << "; ";
    }
    if (replayed.frames != recorded.frames) s << replayed.frames << " frames instead of " << recorded.frames << "; ";
    if (replayed.state != recorded.state) {
        s << "ended in " << stateName(replayed.state) << " instead of " << stateName(recorded.state) << "; ";
    }
    if (replayed.score != recorded.score) s << "score " << replayed.score << " instead of " << recorded.score << "; ";
    if (replayed.table != recorded.table) s << "table\n" << replayed.table << "\ninstead of\n" << recorded.table;
    return s.str();
}

}  // namespace

std::string recordingPath(const RunOptions& options) {
    return options.folder + "/monkey-" + std::to_string(options.seed) + ".rec";
}

RunResult run(const RunOptions& options) {
    RunResult result;
    const std::string recording = recordingPath(options);
    Ending recorded;
    std::vector<std::uint64_t> traces;
    {
        MonkeyRun played(options, true);
        // Every fourth run crosses the wrap of the 32-bit tick a few seconds in.
        if (options.seed % 4 == 0) played.clock.set(0xFFFFFFFFu - (options.seed % 7 + 1) * 1000u);
        ReplayRequest request;
        request.recordPath = recording;
        recorded = played.play(request);
        result.frames = recorded.frames;
        result.playingFrames = played.playingFrames();
        result.checks = played.checks();
        result.exitCode = recorded.exitCode;
        traces = played.traces();
        if (!played.finding().empty()) result.findings.push_back(played.finding());
        if (recorded.exitCode != 0) {
            result.findings.push_back("seed " + std::to_string(options.seed) + ": the game exited with " +
                                      std::to_string(recorded.exitCode) + ": " + played.err());
        }
    }
    if (result.findings.empty()) {
        MonkeyRun replay(options, false, &traces);
        ReplayRequest request;
        request.replayPath = recording;
        request.fast = true;
        const Ending replayed = replay.play(request);
        result.checks += replay.checks();
        const std::string d = difference(recorded, replayed);
        if (!replay.finding().empty()) {
            result.findings.push_back("replay of " + replay.finding());
        } else if (!d.empty()) {
            result.findings.push_back("seed " + std::to_string(options.seed) + ": the replay ended otherwise: " + d +
                                      replay.err());
        }
    }
    if (result.findings.empty()) {
        std::remove(recording.c_str());
    } else {
        result.findings.back() += " (recorded in " + recording + ")";
    }
    return result;
}

}  // namespace monkey
