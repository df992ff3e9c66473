#pragma once

#include <cstdint>
#include <string>

namespace board {

// From the system's random source (getrandom): tickets nobody can guess and
// the seeds they carry. Throws std::system_error when the source fails.
std::string randomTicket();                // 32 hex digits: 128 bits
std::uint32_t randomSeed();                // 31 bits, what a recording's seed event holds

}  // namespace board
