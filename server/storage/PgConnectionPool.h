// A small pool of libpq connections to one PostgreSQL database, so that request threads
// can run statements at the same time without sharing a connection (a PGconn is not safe
// to use from two threads at once). Connections are opened on demand up to a cap; a
// caller who finds every connection busy waits for one to come back. A connection that
// broke (the server restarted, the network dropped) or was left inside a transaction is
// closed when it is returned instead of being handed to the next caller.
#pragma once

#include <libpq-fe.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// Frees a libpq result when it goes out of scope.
struct PgResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
/// An owned libpq result; null when libpq returned none (out of memory, lost connection).
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

/// Closes a libpq connection when it goes out of scope.
struct PgConnDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
/// An owned libpq connection.
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;

/// Joins libpq's several-line messages into one line without the trailing newline.
std::string PgOneLine(const char* message);

class PgConnectionPool {
public:
    /// Runs once on every new connection before it is first lent (prepares statements);
    /// false with `error` set closes the connection and fails the acquire.
    using Setup = std::function<bool(PGconn* conn, std::string& error)>;

    /// A pool for the libpq connection string or URL `url`, holding at most
    /// `maxConnections` (> 0) connections. Nothing is opened until Start or Acquire.
    PgConnectionPool(std::string url, std::size_t maxConnections, Setup setup);
    PgConnectionPool(const PgConnectionPool&) = delete;
    PgConnectionPool& operator=(const PgConnectionPool&) = delete;
    /// Closes every idle connection; every lease must have been returned.
    ~PgConnectionPool();

    /// One connection lent to one caller; returned to the pool when destroyed.
    class Lease {
    public:
        Lease(PgConnectionPool& pool, PgConn conn) : pool_(&pool), conn_(std::move(conn)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        ~Lease();
        /// The connection, valid while the lease lives.
        PGconn* get() const { return conn_.get(); }

    private:
        PgConnectionPool* pool_;
        PgConn conn_;
    };

    /// Opens one connection directly (not counted by any pool), with the settings every
    /// connection of the pool gets; null with a one-line `error` when it fails. Used for
    /// the schema migration at start, which must see the same database the pool uses.
    PgConn Connect(std::string& error) const;
    /// An idle connection, or a new one while fewer than the cap are open, or (when all
    /// are busy) the next one returned. None, with `error` set, when a new connection
    /// cannot be opened or set up.
    std::optional<Lease> Acquire(std::string& error);

    /// Closes every idle connection: once one has been found dead (the database restarted),
    /// the others opened before it most likely are too, and each would fail one request.
    void DropIdle();

private:
    void Return(PgConn conn);

    const std::string url_;
    const std::size_t maxConnections_;
    const Setup setup_;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<PgConn> idle_;
    std::size_t open_ = 0;  ///< connections idle or lent, guarded by mutex_
};

}  // namespace server
