/*
 * A single worker thread takes requests from a mutex-guarded queue in the order they were sent and
 * runs the exchange without holding the lock. It files each answer under its request's number for
 * collect to take. Numbers start at 1 and grow by one with each send.
 */
#include "platform/threaded_http_client.h"

namespace platform {

ThreadedHttpClient::ThreadedHttpClient(HttpExchange exchange)
    : exchange_(std::move(exchange)), worker_([this] { work(); }) {}

ThreadedHttpClient::~ThreadedHttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // Requests not yet started are dropped, so the join below waits only for the one under
        // way.
        waiting_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

std::uint64_t ThreadedHttpClient::send(const HttpRequest& request) {
    std::uint64_t id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = ++lastId_;
        waiting_.emplace_back(id, request);
    }
    wake_.notify_all();
    return id;
}

std::vector<HttpAnswer> ThreadedHttpClient::collect() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(answered_, {});
}

void ThreadedHttpClient::work() {
    for (;;) {
        std::pair<std::uint64_t, HttpRequest> next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) return;
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        // Runs outside the lock, so send and collect stay quick while a request is running.
        HttpAnswer answer = exchange_(next.second);
        answer.id = next.first;
        std::lock_guard<std::mutex> lock(mutex_);
        answered_.push_back(std::move(answer));
    }
}

}  // namespace platform
