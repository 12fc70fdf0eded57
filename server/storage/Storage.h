// Where kelvarin-server keeps its players: one interface, one implementation per
// database (SQLite embedded in the process, PostgreSQL shared by several processes).
// The request handlers speak only to this interface, so every backend answers the same
// questions the same way, and one conformance suite runs against each.
//
// The ranking holds one best score per player; a player who never sent a score is not
// in it. Rows are ordered by score, highest first; players with equal scores are
// ordered by user id, lowest first, so a page read twice comes back in the same order.
//
// Every call is safe to make from several request threads at once. A call that reports
// success has made its change durable: a crash of the process or the machine after it
// returns loses nothing it acknowledged.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// What a new player's device told us about itself when it asked for a user id.
struct NewUser {
    std::string os;      ///< operating-system description, as sent (already bounded by the handler)
    std::string device;  ///< device model, as sent
    bool langJp = false; ///< the device's language is Japanese
};

/// One login report of a player (no answer depends on it; kept for the operator).
struct LoginRecord {
    int64_t userId = 0;
    int32_t playCount = 0;
    int32_t tickets = 0;
    int32_t levelClear = 0;
    int32_t stars = 0;
};

/// One row of the ranking.
struct RankRow {
    int64_t userId = 0;
    int32_t score = 0;  ///< the player's best ranking score
    std::string name;   ///< the stored leaderboard name, empty when the player chose none
};

/// One player, as the operator sees it.
struct UserRecord {
    int64_t userId = 0;
    std::string name;
    std::optional<int32_t> bestScore;  ///< none until the player sent a score
    int64_t createdUnix = 0;           ///< seconds since 1970 (UTC)
};

/// The outcome of a change to one player.
enum class StoreStatus {
    Ok,           ///< done and durable
    UnknownUser,  ///< no player has this id; nothing changed
    Failed,       ///< the database refused or is unreachable; nothing changed
};

class Storage {
public:
    virtual ~Storage() = default;

    /// A new player with a fresh id (> 0, never reused, fits a signed 32-bit int so the
    /// game's int-typed fields can hold it); none when the database fails.
    virtual std::optional<int64_t> CreateUser(const NewUser& user) = 0;
    /// Whether a player with this id exists.
    virtual bool UserExists(int64_t userId) = 0;
    /// Appends a login report; UnknownUser for an id nobody has.
    virtual StoreStatus LogLogin(const LoginRecord& login) = 0;
    /// Offers a new ranking score: the stored best becomes max(best, score). `best` (when
    /// given) receives the best score after the call, also when the offer did not raise it.
    virtual StoreStatus SubmitScore(int64_t userId, int32_t score, int32_t* best = nullptr) = 0;
    /// Stores the player's leaderboard name (already cleaned and bounded by the caller;
    /// empty clears it).
    virtual StoreStatus SetName(int64_t userId, std::string_view name) = 0;

    /// Standard competition rank of `score`: 1 + the number of players whose best is
    /// greater. None when the database fails.
    virtual std::optional<int64_t> RankOf(int32_t score) = 0;
    /// Number of players in the ranking (with a best score).
    virtual std::optional<int64_t> RankedCount() = 0;
    /// Rows [offset, offset + limit) of the ranking in its order; fewer at the end;
    /// none when the database fails. offset >= 0, 0 < limit <= 1000.
    virtual std::optional<std::vector<RankRow>> Rows(int64_t offset, int32_t limit) = 0;

    // ---- operator's commands (kelvarin-server admin) ----
    /// One player, none when unknown or on failure.
    virtual std::optional<UserRecord> GetUser(int64_t userId) = 0;
    /// Removes a player, their score and their login reports.
    virtual StoreStatus DeleteUser(int64_t userId) = 0;
    /// Writes every player as JSON lines ({"userid","name","score"?,"created"}) to `out`;
    /// false on a database or write failure.
    virtual bool Export(std::ostream& out) = 0;
    /// Reads lines written by Export and stores them (a player already present is
    /// replaced), all or nothing; `error` says which line failed and why.
    virtual bool Import(std::istream& in, std::string& error) = 0;
};

/// Opens (creating and migrating as needed) the storage named by `where`: a
/// "postgresql://" URL selects PostgreSQL; anything else is the path of an SQLite file.
/// None with `error` set to one line saying what failed.
std::unique_ptr<Storage> OpenStorage(const std::string& where, std::string& error);

}  // namespace server
