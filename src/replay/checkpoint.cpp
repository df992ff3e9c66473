/*
 * Compares checkpoints and describes them and game summaries in words for replay reports, and
 * folds state into 32-bit digests. operator== and checkpointDifference cover the same nine fields,
 * so two checkpoints that compare unequal always give a non-empty difference. Plain numbers are
 * reported with both values; digests can only be said to differ.
 */
#include "replay/checkpoint.h"

#include <cstdio>

namespace replay {

bool Checkpoint::operator==(const Checkpoint& o) const {
    return state == o.state && score == o.score && secondsLeft == o.secondsLeft && shotsLeft == o.shotsLeft &&
           scroll == o.scroll && figures == o.figures && popups == o.popups && effects == o.effects &&
           table == o.table;
}

std::string checkpointDifference(const Checkpoint& replayed, const Checkpoint& recorded) {
    std::string text;
    // Adds "name now, recorded then" for a field that differs, with "; " between entries, so
    // agreeing fields leave no trace in the text.
    const auto number = [&](const char* name, std::int32_t now, std::int32_t then) {
        if (now == then) return;
        if (!text.empty()) text += "; ";
        text += std::string(name) + " " + std::to_string(now) + ", recorded " + std::to_string(then);
    };
    // A digest value says nothing readable, so only the field's name goes in.
    const auto digest = [&](const char* name, std::uint32_t now, std::uint32_t then) {
        if (now == then) return;
        if (!text.empty()) text += "; ";
        text += std::string(name) + " differ";
    };
    number("state", replayed.state, recorded.state);
    number("score", replayed.score, recorded.score);
    number("seconds left", replayed.secondsLeft, recorded.secondsLeft);
    number("shots left", replayed.shotsLeft, recorded.shotsLeft);
    number("scroll position", replayed.scroll, recorded.scroll);
    digest("figures", replayed.figures, recorded.figures);
    digest("score popups", replayed.popups, recorded.popups);
    digest("hit effects", replayed.effects, recorded.effects);
    digest("table rows", replayed.table, recorded.table);
    return text;
}

// Feeds the value one byte at a time, lowest byte first, so the result does not depend on how the
// machine lays out integers in memory.
void StateDigest::add(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        value_ ^= (value >> shift) & 0xFFu;
        value_ *= 16777619u;
    }
}

void StateDigest::add(const std::string& text) {
    // The length goes in first, so "ab" then "c" digests differently from "a" then "bc".
    add(static_cast<std::uint32_t>(text.size()));
    for (const char c : text) {
        value_ ^= static_cast<std::uint8_t>(c);
        value_ *= 16777619u;
    }
}

std::string secondsText(std::uint32_t milliseconds) {
    char text[32];
    // Truncates to tenths: 41234 gives 41 and 234 / 100 = 2, "41.2 s"; 1999 gives "1.9 s".
    std::snprintf(text, sizeof text, "%u.%u s", milliseconds / 1000, milliseconds % 1000 / 100);
    return text;
}

std::string summaryText(const GameSummary& summary) {
    std::string text = "rounds " + std::to_string(summary.rounds.size());
    if (!summary.rounds.empty()) {
        text += " (";
        for (std::size_t i = 0; i < summary.rounds.size(); ++i) {
            if (i > 0) text += ", ";
            text += std::to_string(summary.rounds[i].score);
            // A round with no name entered shows only its score.
            if (!summary.rounds[i].name.empty()) text += " \"" + summary.rounds[i].name + "\"";
        }
        text += ")";
    }
    text += "; frames " + std::to_string(summary.frames);
    text += "; game time " + secondsText(summary.gameMilliseconds);
    return text;
}

}  // namespace replay
