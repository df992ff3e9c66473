#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board_store.h"

namespace httplib {
class Server;
}

namespace board {

struct BoardSettings {
    std::string host = "127.0.0.1";
    int port = 8080;
    // How long a ticket may wait for its round.
    Millis ticketLifetime = 30 * 60 * 1000;
    // The largest recording taken: a round's recording is a few KiB a minute.
    std::size_t largestRecording = 256 * 1024;
    // The board's list: how many rows each of its two tables shows.
    std::int64_t listed = 100;
};

// The board's HTTP side: tickets, rounds received, their state, the list of
// verified rounds and their recordings. Answers JSON; a database that cannot
// be reached is a 503, and nothing is taken in then.
class BoardServer {
public:
    BoardServer(BoardStore& store, BoardSettings settings, std::function<Millis()> clock);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    // Binds the address; false when it cannot.
    bool bind();
    // Serves until stop(); call after bind().
    void serve();
    void stop();

private:
    void routes();

    BoardStore& store_;
    BoardSettings settings_;
    std::function<Millis()> clock_;
    std::unique_ptr<httplib::Server> server_;
};

// A time on the board's clock as ISO 8601 in UTC, to the second.
std::string isoTime(Millis time);

}  // namespace board
