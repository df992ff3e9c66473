#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "connection_pool.h"

namespace board {

// Milliseconds since 1970 on the board's clock.
using Millis = std::int64_t;

struct IssuedTicket {
    std::string ticket;
    std::uint32_t seed = 0;
    Millis issued = 0;
    Millis expires = 0;
};

// A round as the board knows it: waiting, listed, or refused with a reason.
struct RoundState {
    std::int64_t id = 0;
    std::string status;  // "pending", "verified", "refused"
    std::string reason;  // refused: why
    std::int32_t score = 0;
    std::string name;
    std::int64_t rank = 0;  // verified: its place among all verified rounds
    std::int64_t ranked = 0;  // verified: how many rounds are listed
};

struct BoardRow {
    std::int64_t rank = 0;
    std::string name;
    std::int32_t score = 0;
    Millis date = 0;
    std::string platform;
    std::int64_t id = 0;
};

struct BoardLists {
    std::vector<BoardRow> all;
    std::vector<BoardRow> week;
};

// Everything the board keeps, in PostgreSQL: tickets, the rounds with their
// recordings, and what became of them. Every statement takes its values as
// parameters. Throws pqxx::broken_connection when the database is gone.
class BoardStore {
public:
    explicit BoardStore(ConnectionPool& pool);

    // Makes the tables where they are missing; several boards may start at
    // once on one database.
    void prepareSchema();

    // Issues a ticket to the address, closing any ticket it still held open:
    // an address holds one open ticket at a time.
    IssuedTicket issueTicket(const std::string& address, const std::string& ticket, std::uint32_t seed,
                             Millis now, Millis lifetime);

    // Keeps a received round and returns its id; it waits for verification.
    std::int64_t addRound(const std::string& address, const std::string& recording, const std::string& name,
                          Millis received);

    std::optional<RoundState> round(std::int64_t id);

    // The verified rounds, best first (the earlier of equal scores first), of
    // all time and of the rounds received since weekStart, up to limit each.
    // One statement reads both, from one snapshot: the board's page is the
    // most read answer, and each trip to the database costs more than it.
    BoardLists best(Millis weekStart, std::int64_t limit);

    // A verified round's recording; nothing for any other round.
    std::optional<std::string> verifiedRecording(std::int64_t id);

private:
    ConnectionPool& pool_;
};

}  // namespace board
