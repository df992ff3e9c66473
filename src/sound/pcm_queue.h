#pragma once

#include <cstdint>
#include <deque>
#include <vector>

// Decoded bytes in the order they were made, waiting to be taken.
class PcmQueue {
public:
    void append(std::vector<std::uint8_t> chunk);
    // Copies min(length, count) bytes to destination and frees the chunks it
    // empties; 0 for a null destination or a length that is not positive.
    std::int32_t take(std::uint8_t* destination, std::int32_t length);
    std::int32_t count() const { return count_; }
    // Drops every byte behind the first n.
    void keepFirst(std::int32_t n);
    void clear();

private:
    struct Chunk {
        std::vector<std::uint8_t> bytes;
        std::size_t readPos = 0;
    };
    std::deque<Chunk> chunks_;
    std::int32_t count_ = 0;
};
