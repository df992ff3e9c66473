#pragma once

#include <cstdint>

// No picture of the game comes near this; a header that claims more is
// damaged or hostile, and is refused before anything is allocated for it.
constexpr std::uint32_t kMaxPictureSide = 8192;

// All pictures of one loading phase together: several times what our own
// gallery decodes (about 15 million pixels with the mirrored looks), and far
// below what would make the game's memory grow past a gigabyte. Data that
// claims more is refused picture by picture before it is decoded.
constexpr std::uint64_t kMaxLoadPixels = 96ull * 1024 * 1024;
