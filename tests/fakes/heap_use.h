#pragma once

#include <cstddef>

// Bytes the process holds on its heap right now: under AddressSanitizer its
// own count of live blocks (its quarantine of freed blocks makes the process
// size useless for telling a leak), otherwise what malloc has handed out.
std::size_t heapInUse();
