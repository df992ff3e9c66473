/*
 * Keeps the board's PostgreSQL data: tickets, received rounds with their recordings, and one job
 * row per round. Every method borrows a connection through the pool's with(), so a connection that
 * breaks midway is dropped and the pqxx::broken_connection reaches the caller. prepareSchema must
 * run before the other methods, which all expect the three tables to exist. issueTicket and
 * addRound each write in one transaction, while round, best and verifiedRecording only read.
 */
#include "board_store.h"

#include <pqxx/pqxx>

namespace board {

namespace {

// Held while the schema is made: boards starting together make it once.
constexpr std::int64_t kSchemaLock = 0x73686f6f74657231;  // "shooter1"

// Every statement is IF NOT EXISTS, so running the script on a schema already made changes
// nothing. The partial unique index tickets_one_open lets an address hold at most one ticket that
// is neither closed nor used. rounds_listed covers only verified rounds, in the order the list
// reads them. A job row is deleted with its round through the cascade.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS tickets (
    ticket     text PRIMARY KEY,
    seed       integer NOT NULL CHECK (seed >= 0),
    address    text NOT NULL,
    issued_at  bigint NOT NULL,
    expires_at bigint NOT NULL,
    closed     boolean NOT NULL DEFAULT false,
    used       boolean NOT NULL DEFAULT false
);
CREATE UNIQUE INDEX IF NOT EXISTS tickets_one_open ON tickets (address) WHERE NOT closed AND NOT used;
CREATE TABLE IF NOT EXISTS rounds (
    id          bigserial PRIMARY KEY,
    address     text NOT NULL,
    received_at bigint NOT NULL,
    asked_name  text NOT NULL DEFAULT '',
    recording   bytea NOT NULL,
    status      text NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'verified', 'refused')),
    reason      text NOT NULL DEFAULT '',
    ticket      text,
    score       integer NOT NULL DEFAULT 0,
    name        text NOT NULL DEFAULT '',
    platform    text NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS rounds_listed ON rounds (score DESC, received_at, id) WHERE status = 'verified';
CREATE TABLE IF NOT EXISTS jobs (
    round_id    bigint PRIMARY KEY REFERENCES rounds (id) ON DELETE CASCADE,
    lease_until bigint NOT NULL DEFAULT 0,
    holder      text NOT NULL DEFAULT '',
    attempts    integer NOT NULL DEFAULT 0
);
)sql";

}  // namespace

BoardStore::BoardStore(ConnectionPool& pool) : pool_(pool) {}

void BoardStore::prepareSchema() {
    return pool_.with([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // The transaction-scoped advisory lock is released at commit or rollback, so a second
        // board starting at once waits here and then finds the tables made.
        work.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        work.exec(kSchema);
        work.commit();
    });
}

IssuedTicket BoardStore::issueTicket(const std::string& address, const std::string& ticket, std::uint32_t seed,
                                     Millis now, Millis lifetime) {
    return pool_.with([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // One address at a time: two requests of one address in the same moment
        // would otherwise both find no open ticket.
        work.exec_params("SELECT pg_advisory_xact_lock(hashtextextended($1, 0))", address);
        // Closing the address's open ticket first keeps the insert below from breaking the
        // tickets_one_open index.
        work.exec_params("UPDATE tickets SET closed = true WHERE address = $1 AND NOT closed AND NOT used", address);
        // With now at 1000 and a lifetime of 1 800 000 (thirty minutes), the ticket expires at 1
        // 801 000.
        IssuedTicket issued{ticket, seed, now, now + lifetime};
        work.exec_params(
            "INSERT INTO tickets (ticket, seed, address, issued_at, expires_at) VALUES ($1, $2, $3, $4, $5)",
            issued.ticket, static_cast<std::int64_t>(seed), address, issued.issued, issued.expires);
        work.commit();
        return issued;
    });
}

std::int64_t BoardStore::addRound(const std::string& address, const std::string& recording, const std::string& name,
                                  Millis received) {
    return pool_.with([&](pqxx::connection& connection) {
        pqxx::work work(connection);
        // The round and its job go in within one transaction, so a round is never kept without the
        // job that leads to its verification. The binarystring wrapper hands the recording to the
        // bytea column as raw bytes.
        pqxx::row row = work.exec_params1(
            "INSERT INTO rounds (address, received_at, asked_name, recording) VALUES ($1, $2, $3, $4) RETURNING id",
            address, received, name, pqxx::binarystring(recording));
        const auto id = row[0].as<std::int64_t>();
        work.exec_params("INSERT INTO jobs (round_id) VALUES ($1)", id);
        work.commit();
        return id;
    });
}

std::optional<RoundState> BoardStore::round(std::int64_t id) {
    return pool_.with([&](pqxx::connection& connection) -> std::optional<RoundState> {
        pqxx::read_transaction work(connection);
        // The rank counts the verified rounds that beat this one, then adds one: a higher score,
        // or an equal score received earlier (then a lower id). Against verified scores of 500,
        // and 300 received earlier, this 300 counts two rounds and ranks 3.
        pqxx::result found = work.exec_params(
            "SELECT status, reason, score, name, "
            "  (SELECT count(*) FROM rounds o WHERE o.status = 'verified' AND (o.score > r.score OR "
            "     (o.score = r.score AND (o.received_at, o.id) < (r.received_at, r.id)))) + 1, "
            "  (SELECT count(*) FROM rounds o WHERE o.status = 'verified') "
            "FROM rounds r WHERE id = $1",
            id);
        // An unknown id gives nothing rather than an error.
        if (found.empty()) return std::nullopt;
        const pqxx::row row = found[0];
        RoundState state;
        state.id = id;
        state.status = row[0].as<std::string>();
        state.reason = row[1].as<std::string>();
        state.score = row[2].as<std::int32_t>();
        state.name = row[3].as<std::string>();
        // Rank and ranked are computed for every round, but they are kept only for a verified one;
        // otherwise they stay 0.
        if (state.status == "verified") {
            state.rank = row[4].as<std::int64_t>();
            state.ranked = row[5].as<std::int64_t>();
        }
        return state;
    });
}

BoardLists BoardStore::best(Millis weekStart, std::int64_t limit) {
    return pool_.with([&](pqxx::connection& connection) {
        // A single statement sees one snapshot: no transaction around it.
        pqxx::nontransaction work(connection);
        // Two limited subqueries are read: all time (week false) and received since weekStart
        // (week true). The outer ORDER BY puts false first, so each list's rows arrive together
        // and in list order. A recent round can appear in both lists.
        const pqxx::result rows = work.exec_params(
            "SELECT week, name, score, received_at, platform, id FROM ("
            "(SELECT false AS week, name, score, received_at, platform, id FROM rounds WHERE status = 'verified' "
            "ORDER BY score DESC, received_at, id LIMIT $2) UNION ALL "
            "(SELECT true, name, score, received_at, platform, id FROM rounds WHERE status = 'verified' "
            "AND received_at >= $1 ORDER BY score DESC, received_at, id LIMIT $2)"
            ") AS listed ORDER BY week, score DESC, received_at, id",
            weekStart, limit);
        BoardLists lists;
        for (const pqxx::row& row : rows) {
            // A rank is the row's place in its own list, counted as rows arrive, so equal scores
            // still get different ranks. With rows of 900, 900 and 700, the ranks are 1, 2 and 3.
            std::vector<BoardRow>& list = row[0].as<bool>() ? lists.week : lists.all;
            BoardRow entry;
            entry.rank = static_cast<std::int64_t>(list.size()) + 1;
            entry.name = row[1].as<std::string>();
            entry.score = row[2].as<std::int32_t>();
            entry.date = row[3].as<Millis>();
            entry.platform = row[4].as<std::string>();
            entry.id = row[5].as<std::int64_t>();
            list.push_back(std::move(entry));
        }
        return lists;
    });
}

std::optional<std::string> BoardStore::verifiedRecording(std::int64_t id) {
    return pool_.with([&](pqxx::connection& connection) -> std::optional<std::string> {
        pqxx::read_transaction work(connection);
        // The status is tested in the query itself, so a pending or refused round answers the same
        // as an id that does not exist.
        pqxx::result found =
            work.exec_params("SELECT recording FROM rounds WHERE id = $1 AND status = 'verified'", id);
        if (found.empty()) return std::nullopt;
        return pqxx::binarystring(found[0][0]).str();
    });
}

}  // namespace board
