/*
 * Counts each address's requests in a sliding window. Each address keeps a deque of its recent
 * request times, oldest first, and is refused once count_ of them fall within window_. At most
 * once per window, a sweep drops addresses with no recent request.
 */
#include "rate_limit.h"

namespace board {

bool RateLimit::allow(const std::string& address, Clock::time_point now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sweeping only after a whole window has passed keeps the full map walk rare.
    if (now - lastSweep_ > window_) forgetOld(now);
    std::deque<Clock::time_point>& times = recent_[address];
    while (!times.empty() && now - times.front() >= window_) times.pop_front();
    // A refused request is not recorded, so being refused does not push the address's window
    // further out.
    if (times.size() >= count_) return false;
    times.push_back(now);
    return true;
}

void RateLimit::forgetOld(Clock::time_point now) {
    lastSweep_ = now;
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || now - it->second.back() >= window_) {
            it = recent_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace board
