/*
 * Lends PostgreSQL connections through Lease objects, which hand them back to release() when
 * destroyed. Idle connections wait in a vector under a mutex, at most kept_ of them. A new
 * connection is opened only when no idle one is still open.
 */
#include "connection_pool.h"

#include <utility>

namespace board {

ConnectionPool::ConnectionPool(std::string connectionInfo, std::size_t kept)
    : connectionInfo_(std::move(connectionInfo)), kept_(kept) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    // A lease that was moved from or discarded holds no connection, so nothing is given back.
    if (connection_) pool_->release(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!idle_.empty()) {
            std::unique_ptr<pqxx::connection> connection = std::move(idle_.back());
            idle_.pop_back();
            // A closed idle connection is destroyed when it goes out of scope, and the search goes
            // on with the next one.
            if (connection->is_open()) return Lease(*this, std::move(connection));
        }
    }
    // The connection is opened outside the lock, so a slow or failing connect does not hold up
    // other threads.
    return Lease(*this, std::make_unique<pqxx::connection>(connectionInfo_));
}

void ConnectionPool::release(std::unique_ptr<pqxx::connection> connection) {
    if (!connection->is_open()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Past kept_ idle connections, this one is destroyed, which closes it.
    if (idle_.size() < kept_) idle_.push_back(std::move(connection));
}

}  // namespace board
