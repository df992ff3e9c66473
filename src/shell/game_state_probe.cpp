/*
 * Reads the running game for recording and replay. checkpoint() folds the game state, the round,
 * the scroll position, every figure, popup and hit effect and the highscore table into a few
 * digests. observe() compares the game with what it saw on its previous call. From that it notes
 * each ended round with its score and any name entered for it. It counts a round as finished once
 * nothing more is awaited for it.
 */
#include "shell/game_state_probe.h"

#include <cstring>
#include <string>

#include "highscore/highscore_table.h"
#include "shell/round_state.h"
#include "world/figure.h"
#include "world/figure_type.h"
#include "world/hit_effect.h"
#include "world/score_popup.h"

replay::Checkpoint GameStateProbe::checkpoint() const {
    replay::Checkpoint c;
    c.state = static_cast<std::int32_t>(game_.state);
    const RoundState& round = game_.round();
    c.score = round.score;
    c.secondsLeft = round.secondsLeft;
    c.shotsLeft = round.shotsLeft;
    c.scroll = game_.view.scrollX;

    replay::StateDigest figures;
    // Each type's figure count goes in before its figures, so the same values split differently
    // among the types give another digest.
    for (std::int32_t i = 0; i < game_.world.typeCount(); ++i) {
        const FigureType* type = game_.world.typeAt(i);
        figures.add(static_cast<std::uint32_t>(type->figures.size()));
        for (const Figure& f : type->figures) {
            for (const std::int32_t v : {f.homeY, f.speed, f.startX, f.hitPoints, f.screenX, f.worldX, f.drawnY,
                                         f.frameIndex}) {
                figures.add(v);
            }
            figures.add(f.animationStart);
            figures.add(f.motionStart);
        }
    }
    c.figures = figures.value();

    replay::StateDigest popups;
    for (const ScorePopup& p : game_.world.popups()) {
        popups.add(p.stepTick);
        for (const std::int32_t v : {p.stepInterval, p.x, p.y, p.points, p.layer}) popups.add(v);
    }
    c.popups = popups.value();

    replay::StateDigest effects;
    for (const HitEffect& e : game_.world.effects()) {
        effects.add(e.startTick);
        for (const std::int32_t v : {e.x, e.y, e.layer}) effects.add(v);
    }
    c.effects = effects.value();

    const HighscoreTable& table = game_.highscores();
    replay::StateDigest rows;
    rows.add(table.count);
    // Both bounds hold, so a count larger than kCapacity adds only the rows the arrays hold.
    for (std::int32_t i = 0; i < table.count && i < HighscoreTable::kCapacity; ++i) {
        // strnlen stops at kNameBytes, so a name that fills its row without a terminator is read
        // without running past it.
        rows.add(std::string(table.names[i], strnlen(table.names[i], HighscoreTable::kNameBytes)));
        rows.add(table.scores[i]);
    }
    // The edit row and the offered score go in too, so a replay that drifts during name entry
    // shows in the table digest.
    rows.add(table.editRow);
    rows.add(table.newScore);
    c.table = rows.value();
    return c;
}

void GameStateProbe::observe() {
    const GameState now = game_.state;
    const HighscoreTable& table = game_.highscores();
    // A round ends on the first call that sees the state leave Playing, and its score is taken in
    // that same call.
    if (lastState_ == GameState::Playing && now != GameState::Playing) {
        // Run out, the score is offered to the table; left with Escape, it stands on the screen.
        replay::PlayedRound round;
        // Example: the clock runs out at 120 points and the round restarts at 0 in the same frame,
        // while the table offers 120, so 120 is recorded. With no offer (0), the round's own score
        // is used.
        round.score = now == GameState::Highscore && table.newScore > 0 ? table.newScore : game_.round().score;
        rounds_.push_back(round);
        // Left with Escape, there is no table and no name to wait for.
        if (now != GameState::Highscore) finished_ = rounds_.size();
    }
    // Name entry ends when the row seen on the last call turns negative. That row's name belongs
    // to the latest round, and the capacity check keeps the index inside the table.
    if (lastEditRow_ >= 0 && table.editRow < 0 && !rounds_.empty() && lastEditRow_ < HighscoreTable::kCapacity) {
        const char* name = table.names[lastEditRow_];
        rounds_.back().name.assign(name, strnlen(name, HighscoreTable::kNameBytes));
        finished_ = rounds_.size();
    }
    // The table left without a name entered: the round's score was all it had.
    if (lastState_ == GameState::Highscore && now != GameState::Highscore) finished_ = rounds_.size();
    // Saved last, so every comparison above sees the previous call's values.
    lastEditRow_ = table.editRow;
    lastState_ = now;
}
