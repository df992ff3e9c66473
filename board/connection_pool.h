#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <pqxx/pqxx>

namespace board {

// Connections to PostgreSQL, opened when needed and kept for the next
// request. A connection that broke (the server restarted, the network went)
// is dropped, not returned, so the board goes on without a restart once the
// database is back.
class ConnectionPool {
public:
    explicit ConnectionPool(std::string connectionInfo, std::size_t kept = 8);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        pqxx::connection& operator*() { return *connection_; }
        pqxx::connection* operator->() { return connection_.get(); }
        // The connection broke: it is closed instead of kept.
        void discard() { connection_.reset(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<pqxx::connection> connection_;
    };

    // A kept connection or a new one; throws pqxx::broken_connection when the
    // database cannot be reached.
    Lease acquire();

    // Runs work on a connection; a connection that broke in it is closed.
    template <typename Work>
    auto with(Work&& work) {
        Lease lease = acquire();
        try {
            return work(*lease);
        } catch (const pqxx::broken_connection&) {
            lease.discard();
            throw;
        }
    }

private:
    void release(std::unique_ptr<pqxx::connection> connection);

    std::string connectionInfo_;
    std::size_t kept_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace board
