/*
 * Keeps decoded bytes as a deque of chunks, each with its own read position, with count_ the sum
 * of all unread bytes. append adds at the back, take copies from the front across chunk edges, and
 * keepFirst trims from the tail.
 */
#include "sound/pcm_queue.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void PcmQueue::append(std::vector<std::uint8_t> chunk) {
    // Empty chunks are refused, so every chunk in the deque has unread bytes and take never meets
    // an empty front.
    if (chunk.empty()) return;
    count_ += static_cast<std::int32_t>(chunk.size());
    chunks_.push_back(Chunk{std::move(chunk), 0});
}

std::int32_t PcmQueue::take(std::uint8_t* destination, std::int32_t length) {
    if (destination == nullptr || length <= 0) return 0;
    std::int32_t copied = 0;
    const std::int32_t wanted = std::min(length, count_);
    while (copied < wanted) {
        Chunk& front = chunks_.front();
        const std::size_t left = front.bytes.size() - front.readPos;
        const std::size_t n = std::min(left, static_cast<std::size_t>(wanted - copied));
        std::memcpy(destination + copied, front.bytes.data() + front.readPos, n);
        front.readPos += n;
        copied += static_cast<std::int32_t>(n);
        if (front.readPos == front.bytes.size()) chunks_.pop_front();
    }
    count_ -= copied;
    return copied;
}

void PcmQueue::keepFirst(std::int32_t n) {
    std::int32_t kept = 0;
    for (auto chunk = chunks_.begin(); chunk != chunks_.end(); ++chunk) {
        const auto left = static_cast<std::int32_t>(chunk->bytes.size() - chunk->readPos);
        // With unread chunks of 100 and 100 and n of 150, the second is cut to 50; a total below n
        // changes nothing, and an n of 0 or less empties the first chunk, which the pop below
        // removes.
        if (kept + left >= n) {
            chunk->bytes.resize(chunk->readPos + static_cast<std::size_t>(std::max(n - kept, 0)));
            chunks_.erase(std::next(chunk), chunks_.end());
            if (chunks_.back().bytes.size() == chunks_.back().readPos) chunks_.pop_back();
            count_ = std::min(count_, std::max(n, 0));
            return;
        }
        kept += left;
    }
}

void PcmQueue::clear() {
    chunks_.clear();
    count_ = 0;
}
