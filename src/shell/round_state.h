#pragma once

#include <cstdint>

// The running round: its clock, the magazine and the score.
struct RoundState {
    // Starts the clock at now with the round's length.
    void restartClock(std::uint32_t now, std::int32_t roundMinutes, std::int32_t roundSeconds);
    // Counts at most one second of the clock, and says when it has run out.
    void countDown(std::uint32_t now);
    void useShot();
    bool reloadIfEmpty(std::int32_t magazineSize);
    // Points may be negative; the score never goes below 0.
    void addScore(std::int32_t points);

    std::uint32_t lastSecondTick = 0;  // when the clock last counted a second
    std::int32_t secondsLeft = 0;
    std::int32_t shotsLeft = 0;
    std::int32_t score = 0;
    bool timeUp = false;  // the clock has run out
};
