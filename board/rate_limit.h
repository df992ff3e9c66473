#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace board {

// At most `count` requests of one address within `window`: what a player's
// game needs many times over, and little for anyone who floods the board.
// Kept in memory, per process; addresses not heard from within the window
// are forgotten, so the map stays as large as the recent callers.
class RateLimit {
public:
    using Clock = std::chrono::steady_clock;

    RateLimit(std::size_t count, Clock::duration window) : count_(count), window_(window) {}

    // True when the address may make one more request now (and counts it).
    bool allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    void forgetOld(Clock::time_point now);

    std::size_t count_;
    Clock::duration window_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace board
