#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http_client.h"

namespace platform {

// One request, waiting for its answer: how a platform's HTTP library is asked.
using HttpExchange = std::function<HttpAnswer(const HttpRequest& request)>;

// Requests sent one after another by a thread of the client's own, with the
// platform's HTTP library underneath (exchange). The game's thread only hands
// requests over and picks answers up. The exchange limits each request's
// time, so a service that stops answering costs its request, never the game;
// destroying the client waits for the request under way, if any.
class ThreadedHttpClient : public HttpClient {
public:
    explicit ThreadedHttpClient(HttpExchange exchange);
    ~ThreadedHttpClient() override;
    ThreadedHttpClient(const ThreadedHttpClient&) = delete;
    ThreadedHttpClient& operator=(const ThreadedHttpClient&) = delete;

    std::uint64_t send(const HttpRequest& request) override;
    std::vector<HttpAnswer> collect() override;

private:
    void work();

    HttpExchange exchange_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::uint64_t, HttpRequest>> waiting_;
    std::vector<HttpAnswer> answered_;
    std::uint64_t lastId_ = 0;
    bool stopping_ = false;
    // Last, so that it starts once the rest is there.
    std::thread worker_;
};

}  // namespace platform
