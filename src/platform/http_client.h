#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One request to a web service.
struct HttpRequest {
    std::string method;       // "GET", "POST"
    std::string url;          // http:// or https://, with path and query
    std::string contentType;  // of body; empty without one
    std::string body;
};

// The longest answer a client takes; a longer one is a failure.
constexpr std::size_t kMostAnswerBytes = 1024 * 1024;

// What came of a request.
struct HttpAnswer {
    std::uint64_t id = 0;     // as send() returned it
    int status = 0;           // the HTTP status; 0 when no answer came
    std::string body;
    std::string problem;      // status 0: why, in words
};

// Requests that go out in the background while the game plays: sending and
// collecting never wait for the network, so a slow or absent service never
// holds up a frame. HTTPS checks the service's certificate against the
// system's authorities.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts the request; returns its number, never 0.
    virtual std::uint64_t send(const HttpRequest& request) = 0;
    // The answers that came since the last call, in no particular order.
    virtual std::vector<HttpAnswer> collect() = 0;
};

}  // namespace platform
