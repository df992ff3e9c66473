#include "shell/round_state.h"

#include <algorithm>
#include <cstdint>

void RoundState::restartClock(std::uint32_t now, std::int32_t roundMinutes, std::int32_t roundSeconds) {
    lastSecondTick = now;
    // The round's length comes from the data: widened so that no value of the
    // two fields overflows, and kept where the one-second countdown cannot overflow.
    const std::int64_t seconds = static_cast<std::int64_t>(roundMinutes) * 60 + roundSeconds;
    secondsLeft = static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, INT32_MIN + 1, INT32_MAX));
}

void RoundState::countDown(std::uint32_t now) {
    if (now - lastSecondTick <= 1000u) return;
    secondsLeft -= 1;
    if (secondsLeft < 0) {
        secondsLeft = 0;
        timeUp = true;
    }
    // Exactly one second on, so that no time is lost between frames.
    lastSecondTick += 1000;
}

void RoundState::useShot() {
    shotsLeft -= 1;
    if (shotsLeft < 0) shotsLeft = 0;
}

bool RoundState::reloadIfEmpty(std::int32_t magazineSize) {
    if (shotsLeft != 0) return false;
    shotsLeft = magazineSize;
    return true;
}

void RoundState::addScore(std::int32_t points) {
    // Widened so that a huge figure value cannot overflow the sum.
    const std::int64_t sum = static_cast<std::int64_t>(score) + points;
    score = sum < 0 ? 0 : (sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum));
}
