#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The game's draw, 0 to 32767, from one RandomSequence that is never seeded:
// a round's draws follow one fixed sequence from the start of the program, the
// same on every platform.
std::int32_t randomNumber();
// The sequence's own draw, whatever source randomNumber takes.
std::int32_t systemRandomNumber();
// Starts the sequence over from seed (the shared board seeds a round).
void seedRandomNumbers(std::uint32_t seed);

// Tests script the draws. An empty function restores the sequence.
void setRandomSource(std::function<std::int32_t()> source);

}  // namespace platform
