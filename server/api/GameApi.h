// The game server's seven endpoints as plain functions of a decoded form and a
// Storage: no sockets here, so every rule is testable (and fuzzable) directly.
//
// Every request passes, in this order: the per-address rate limit, the check value
// "ck" (MD5 over the head text, the other fields' values in form order, the tail
// text), the replay window for "rand", then the endpoint's own fields, the per-user
// rate limit and the store. Each answer is a JSON object with "errcd" (0 = success)
// and, on a refusal, "error_msg"; leaderboard names in it are escaped a second time
// (PlayerName::Escape).
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/ParamsKeyAndValue.h"
#include "server/api/RateLimiter.h"
#include "server/api/ReplayGuard.h"
#include "server/storage/Storage.h"

namespace server {

/// The values of "errcd"; the game treats every non-zero one as a failed call.
enum class ErrCode : int {
    Ok = 0,
    Malformed = 1,         ///< a field is missing, repeated, not a number or out of range
    BadCheck = 2,          ///< "ck" missing or wrong
    Replayed = 3,          ///< this "rand" was seen within the replay window
    RateLimited = 4,       ///< too many requests from this address or for this user
    UnknownUser = 5,       ///< no player has this "diu"
    ImplausibleScore = 6,  ///< a ranking score no play can reach
    BadName = 7,           ///< no longer sent (a long name is cut); kept so 7 never means anything else
    StorageFailed = 8,     ///< the database failed; nothing changed
    UnknownEndpoint = 9,   ///< no such endpoint
    Busy = 10,             ///< the replay window is full; try again later
};

/// The settings the endpoints need (ops/ fills them from the command line and secrets file).
struct ApiSettings {
    std::string keyForHashHead;  ///< check text before the values (never logged)
    std::string keyForHashTail;  ///< check text after the values (never logged)
    int64_t replayWindowMs = 10 * 60 * 1000;
    size_t replayCapacity = 1'000'000;  ///< "rand" values remembered at most (about 100 bytes each)
    int64_t addressPerMinute = 600;     ///< per client address; 0 = no limit
    int64_t addressBurst = 200;
    int64_t userPerMinute = 60;  ///< per user id; 0 = no limit
    int64_t userBurst = 30;
};

/// One answer: the HTTP status and the JSON body.
struct ApiAnswer {
    int status = 200;
    nlohmann::json body;
    /// The answer's errcd.
    int errcd() const { return body.value("errcd", 0); }
};

class GameApi {
public:
    /// Milliseconds on a steady clock; tests pass their own.
    using Clock = std::function<int64_t()>;

    /// Answers from `storage`, which must outlive this object.
    GameApi(Storage& storage, ApiSettings settings, Clock clock = {});

    /// Answers one POST to "/ap/golf/api/" + `endpoint` with the decoded form `fields`
    /// from `clientAddress`. Safe to call from several threads at once.
    ApiAnswer Handle(std::string_view endpoint, const std::vector<game::ParamsKeyAndValue>& fields,
                     std::string_view clientAddress);

    /// The endpoint names this API answers ("newuid.php", ...).
    static const std::vector<std::string>& Endpoints();

    /// Most rows one ranking page returns, whatever "limit" asks.
    static constexpr int32_t kMaxPageRows = 100;

private:
    using Fields = std::vector<game::ParamsKeyAndValue>;
    ApiAnswer NewUid(const Fields& f);
    ApiAnswer LoginLog(const Fields& f, int64_t now);
    ApiAnswer EntryRank(const Fields& f, int64_t now);
    ApiAnswer GetRank(const Fields& f);
    ApiAnswer GetRankList(const Fields& f);
    ApiAnswer UpdateLbName(const Fields& f, int64_t now);
    // The player named by "diu", with the per-user limit spent; an error answer otherwise.
    std::optional<ApiAnswer> CheckUser(const Fields& f, int64_t now, int64_t& userId);
    // The first row of the your-rank page for a score whose first row would sit at `first`.
    std::optional<int64_t> YourRankStart(int64_t first, int32_t limit, int64_t total);
    std::optional<int64_t> TieGroupStart(int64_t offset);

    Storage& storage_;
    ApiSettings settings_;
    Clock clock_;
    ReplayGuard replay_;
    RateLimiter perAddress_;
    RateLimiter perUser_;
};

}  // namespace server
