/*
 * libFuzzer entry that hands every input to fuzzLoader and always returns 0.
 */
#include <cstddef>
#include <cstdint>

#include "loader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzLoader(data, size);
    return 0;
}
