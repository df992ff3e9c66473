#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The C library's rand(), 0 to 32767, never seeded: a round's draws follow
// one fixed sequence from the start of the program.
std::int32_t randomNumber();
// The C library's draw, whatever source randomNumber takes.
std::int32_t systemRandomNumber();

// Tests script the draws. An empty function restores the C library's rand().
void setRandomSource(std::function<std::int32_t()> source);

}  // namespace platform
