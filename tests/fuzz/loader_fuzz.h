#pragma once

#include <cstddef>
#include <cstdint>

// Feeds one data file to one of the game's loaders. The first byte picks the
// loader (see loaderName), the rest is the file's content, stored uncompressed
// in the archive of a small program file so that every mutation reaches the
// loader. What a loader made is then used as the game uses it. Nothing here may
// crash, hang, leak or allocate without bound, whatever the bytes are.
void fuzzLoader(const std::uint8_t* data, std::size_t size);

// The loaders by their selector byte (modulo the count).
constexpr int kLoaderCount = 5;
const char* loaderName(int selector);
