#include "shell/state_log.h"

#include <cstring>

#include "highscore/highscore_table.h"
#include "platform/clock.h"
#include "shell/game.h"

StateLog::Seen StateLog::Seen::of(const Game& game) {
    Seen seen;
    seen.state = game.state;
    const HighscoreTable& table = game.highscores();
    seen.score = game.round().score;
    seen.offeredScore = table.newScore;
    seen.shotsLeft = game.round().shotsLeft;
    // Up once a frame has drawn the table, not in the frame the curtain's last
    // column left: that frame still shows the curtain.
    seen.curtainUp = game.state == GameState::Highscore && table.inserted;
    seen.editRow = game.state == GameState::Highscore ? table.editRow : -1;
    for (std::int32_t i = 0; i < table.count && i < HighscoreTable::kCapacity; ++i) {
        seen.names.emplace_back(table.names[i], strnlen(table.names[i], HighscoreTable::kNameBytes));
    }
    seen.fullscreen = game.mainWindow.fullscreen;
    seen.scrollX = game.view.scrollX;
    return seen;
}

StateLog::StateLog(const std::string& path) : out_(path, std::ios::binary | std::ios::trunc) {}

void StateLog::afterFrame(const Game& game) { afterFrame(Seen::of(game), game.clock().tickCount()); }

namespace {

// How long the landscape stands before the log says it stopped, in ticks.
constexpr std::uint32_t kStillTicks = 100;

}  // namespace

void StateLog::afterFrame(const Seen& now, std::uint32_t tick) {
    ++frame_;
    if (first_ || now.fullscreen != last_.fullscreen) line(tick, "display", now.fullscreen ? "fullscreen" : "framed");
    // The row is left with its name once Enter or a click took it (Escape
    // leaves the screen with the name as it stands), before the screen it
    // leads to.
    if (last_.editRow >= 0 && now.editRow < 0) {
        const auto row = static_cast<std::size_t>(last_.editRow);
        line(tick, "name-taken", row < now.names.size() ? now.names[row] : std::string());
    }
    // A round that runs out hands its score to the table and starts the next
    // at 0 in the same frame, perhaps with a last hit: the score the round
    // ended with is said once. Left with Escape, the score stands.
    if (last_.state == GameState::Playing && now.state != GameState::Playing) {
        const bool offered = now.state == GameState::Highscore && now.offeredScore > 0;
        line(tick, "round-over", std::to_string(offered ? now.offeredScore : now.score));
    }
    if (first_ || now.state != last_.state) line(tick, "state", stateName(now.state));
    if (first_ || now.score != last_.score) line(tick, "score", std::to_string(now.score));
    if (first_ || now.shotsLeft != last_.shotsLeft) line(tick, "shots", std::to_string(now.shotsLeft));
    if (now.curtainUp && !last_.curtainUp) line(tick, "curtain", "up");
    if (now.editRow >= 0 && now.editRow != last_.editRow) line(tick, "name-entry", std::to_string(now.editRow));
    // Only a turn is said, not every step: a frame without a step (the same
    // millisecond, the landscape's end) says nothing.
    const int way = first_ || now.scrollX == last_.scrollX ? 0 : (now.scrollX < last_.scrollX ? -1 : 1);
    if (way != 0 && way != scrollWay_) {
        scrollWay_ = way;
        line(tick, "scroll", way < 0 ? "left" : "right");
    }
    // Still for a moment, not for a frame: a frame's step may round to
    // nothing while the pointer stays at the edge.
    if (way != 0) {
        lastScrollTick_ = tick;
    } else if (scrollWay_ != 0 && tick - lastScrollTick_ >= kStillTicks) {
        scrollWay_ = 0;
        line(tick, "scroll", "still " + std::to_string(now.scrollX));
    }
    first_ = false;
    last_ = now;
}

const char* StateLog::stateName(GameState state) {
    switch (state) {
        case GameState::Unloaded: return "unloaded";
        case GameState::Loading: return "loading";
        case GameState::Title: return "title";
        case GameState::Playing: return "playing";
        case GameState::Highscore: return "highscore";
        case GameState::Credits: return "credits";
    }
    return "unknown";
}

void StateLog::line(std::uint32_t tick, const char* what, const std::string& value) {
    out_ << frame_ << ' ' << tick << ' ' << what;
    if (!value.empty()) out_ << ' ' << value;
    // Whoever waits for the line reads the file while the game runs.
    out_ << std::endl;
}
