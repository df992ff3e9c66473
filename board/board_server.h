#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board_page.h"
#include "board_store.h"
#include "static_files.h"

namespace board {

struct BoardSettings {
    std::string host = "127.0.0.1";
    int port = 8080;
    // Threads answering requests (each may wait on the database).
    int threads = 8;
    // How long a ticket may wait for its round.
    Millis ticketLifetime = 30 * 60 * 1000;
    // The largest recording taken: a round's recording is a few KiB a minute.
    std::size_t largestRecording = 256 * 1024;
    // The longest a request may take to arrive, and its answer to leave: a
    // client that sends (or reads) slowly is cut off then.
    std::chrono::seconds requestTime{10};
    // Requests per minute and address: tickets, and rounds.
    std::size_t ticketsPerMinute = 20;
    std::size_t roundsPerMinute = 20;
    // The proxy that ends TLS in front of the board (its address as
    // canonicalAddress writes it), or empty: a request from it counts for
    // the client it names last in X-Forwarded-For.
    std::string proxy;
    // The board's list: how many rows each of its two tables shows.
    std::int64_t listed = 100;
};

// text as an IP address in its one written form ("::1", "127.0.0.1"), into
// address; false when text is none.
bool canonicalAddress(const std::string& text, std::string& address);

// Whom a request counts for: its peer, or behind the settings' proxy the
// last address the proxy put into X-Forwarded-For (the one it saw; those
// before it are the client's word). A proxy's request without one counts
// for the proxy.
std::string requestAddress(const std::string& peer, const std::string& forwardedFor, const BoardSettings& settings);

// What the board answers one request.
struct Reply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    // Its Content-Security-Policy.
    std::string policy = kAnswerPolicy;
};

// The board's HTTP side (Boost.Beast): tickets, rounds received, their
// state, the list of verified rounds and their recordings, and the files of
// its table (its page, the browser game). The API answers JSON; a database
// that cannot be reached is a 503, and nothing is taken in then.
class BoardServer {
public:
    BoardServer(BoardStore& store, BoardSettings settings, std::function<Millis()> clock, StaticFiles files = {});
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // Binds the address; false (with the reason) when it cannot.
    bool bind(std::string& problem);
    // Serves on the settings' threads until stop().
    void serve();
    // May be called from any thread.
    void stop();

    // One request: method, target (path and query), its body and content
    // type, from the address.
    Reply answer(const std::string& method, const std::string& target, const std::string& contentType,
                 const std::string& body, const std::string& address);

private:
    struct Network;
    Reply route(const std::string& method, const std::string& target, const std::string& contentType,
                const std::string& body, const std::string& address);

    BoardStore& store_;
    BoardSettings settings_;
    std::function<Millis()> clock_;
    StaticFiles files_;
    std::unique_ptr<Network> network_;
};

// A time on the board's clock as ISO 8601 in UTC, to the second.
std::string isoTime(Millis time);

}  // namespace board
