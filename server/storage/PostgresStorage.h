// The PostgreSQL backend of Storage, for several kelvarin-server processes sharing one
// database. Every statement is prepared on each pooled connection and takes its values
// as parameters, so no outside text ever becomes SQL. The ranking is read through one
// index on (score DESC, userid), which is exactly the ranking's order. The schema is
// created and migrated at open, under an advisory lock so that processes starting
// together migrate once.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

#include "server/storage/PgConnectionPool.h"
#include "server/storage/Storage.h"

namespace server {

class PostgresStorage final : public Storage {
public:
    /// Connections kept open at most; request threads beyond this wait for one.
    static constexpr std::size_t MaxConnections = 8;
    /// The newest schema version this code knows; a database at a newer one is refused.
    static constexpr int SchemaVersion = 1;

    /// Connects to `url` (a libpq URL or connection string), migrates the schema and
    /// prepares the statements; null with `error` set to one line on any failure.
    static std::unique_ptr<PostgresStorage> Open(const std::string& url, std::string& error);

    std::optional<int64_t> CreateUser(const NewUser& user) override;
    bool UserExists(int64_t userId) override;
    StoreStatus LogLogin(const LoginRecord& login) override;
    StoreStatus SubmitScore(int64_t userId, int32_t score, int32_t* best = nullptr) override;
    StoreStatus SetName(int64_t userId, std::string_view name) override;
    std::optional<int64_t> RankOf(int32_t score) override;
    std::optional<int64_t> RankedCount() override;
    std::optional<std::vector<RankRow>> Rows(int64_t offset, int32_t limit) override;
    std::optional<UserRecord> GetUser(int64_t userId) override;
    StoreStatus DeleteUser(int64_t userId) override;
    bool Export(std::ostream& out) override;
    bool Import(std::istream& in, std::string& error) override;

    /// A storage over a pool for `url` that has not connected yet; Open is the way to get
    /// a usable one.
    explicit PostgresStorage(const std::string& url);

private:
    /// The outcome of one prepared statement.
    struct Outcome {
        PgResult result;       ///< null when the statement did not succeed
        std::string sqlState;  ///< the five-character error code when it failed, else empty
        explicit operator bool() const { return result != nullptr; }
    };
    /// Runs prepared statement `name` with text parameters on a pooled connection. A read
    /// (`retryOnLostConnection`) is tried once more on a fresh connection when the first
    /// one turns out to be dead, since the database may have restarted since it was used.
    Outcome Run(const char* name, std::initializer_list<std::string> params, bool retryOnLostConnection);

    PgConnectionPool pool_;
};

/// Opens the PostgreSQL storage at `url` ("postgresql://user@host:port/db?..."); null
/// with `error` set to one line when the database cannot be reached or migrated.
std::unique_ptr<Storage> OpenPostgresStorage(const std::string& url, std::string& error);

}  // namespace server
