/*
 * Answers the game's requests, given as an endpoint name and its parsed form fields, with a status
 * and a JSON body that carries "errcd". Handle is the way in: it tests the endpoint name, the
 * address's request rate, the check value and the replay window in that order, then calls one
 * handler. A handler validates its fields first; those acting for a player then go through
 * CheckUser, which applies the player's own rate limit. Only after that is the storage asked, and
 * its failures become a 503 answer. One clock reading per request serves the limiters and the
 * replay guard alike.
 */
#include "server/api/GameApi.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <optional>

#include "engine/core/Utf8.h"
#include "game/online/CheckValue.h"
#include "server/api/PlayerName.h"
#include "server/api/ScoreRules.h"
#include "server/http/FormParser.h"

namespace server {

namespace {

using Fields = std::vector<game::ParamsKeyAndValue>;

// Longest device description kept, in code points; the store takes what the handler bounds.
constexpr size_t kMaxDeviceText = 128;

ApiAnswer Refuse(int status, ErrCode code, std::string_view message) {
    return ApiAnswer{status, {{"errcd", static_cast<int>(code)}, {"error_msg", std::string(message)}}};
}

ApiAnswer Malformed(std::string_view message) { return Refuse(400, ErrCode::Malformed, message); }

ApiAnswer StorageFailed() { return Refuse(503, ErrCode::StorageFailed, "the database is not available"); }

ApiAnswer Ok(nlohmann::json fields = nlohmann::json::object()) {
    // Written last, so it is 0 whatever the handler passed in.
    fields["errcd"] = 0;
    return ApiAnswer{200, std::move(fields)};
}

// Plain decimal digits with an optional leading "-", as the game writes numbers; no
// blanks, no "+", nothing past 32 bits.
std::optional<int32_t> ParseInt32(std::string_view text) {
    // Eleven characters is the length of "-2147483648". A shorter text can still be too large, as
    // "2147483648" is; from_chars then reports an error and the text is refused.
    if (text.empty() || text.size() > 11 || text[0] == '+') return std::nullopt;
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A number field that must be present; `error` names it otherwise.
std::optional<int32_t> NumberField(const Fields& f, const char* key, std::string& error) {
    const std::string* text = FormParser::Find(f, key);
    if (!text) {
        error = std::string("the field \"") + key + "\" is missing";
        return std::nullopt;
    }
    auto v = ParseInt32(*text);
    if (!v) error = std::string("the field \"") + key + "\" is not a 32-bit whole number";
    return v;
}

// Controls removed and at most kMaxDeviceText code points; the text is valid UTF-8 already.
std::string DeviceText(std::string_view raw) {
    std::string out;
    size_t kept = 0;
    for (char32_t c : engine::Utf8::Decode(raw).value_or(std::u32string())) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
        // Only characters that are kept count, so removed controls use up none of the 128; the
        // 129th ends the loop before it is appended.
        if (++kept > kMaxDeviceText) break;
        engine::Utf8::Append(out, c);
    }
    return out;
}

bool SameText(std::string_view a, std::string_view b) {
    // Compares every byte whatever the first difference, so the answer time says nothing
    // about how much of a guessed check value was right.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // XOR gives 0 for equal bytes, and OR keeps every bit ever set, so diff ends at 0 only when
    // all the bytes match.
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A steady clock does not jump when the system time is changed, so the rate limits and the replay
// window keep their length. Only differences between its values mean anything.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The replay guard and the limiters are built from settings_, not from the moved-from parameter.
// Members are initialised in the order of their declaration, so settings_ must be declared before
// them. An empty `clock` selects SteadyMs.
GameApi::GameApi(Storage& storage, ApiSettings settings, Clock clock)
    : storage_(storage),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : Clock(SteadyMs)),
      replay_(settings_.replayWindowMs, settings_.replayCapacity),
      perAddress_(settings_.addressPerMinute, settings_.addressBurst),
      perUser_(settings_.userPerMinute, settings_.userBurst) {}

// Handle refuses names that are not in this list and sends any listed name it has no branch for to
// UpdateLbName, so a new endpoint needs both an entry here and a branch there.
const std::vector<std::string>& GameApi::Endpoints() {
    static const std::vector<std::string> names = {"newuid.php",  "loginlog.php",    "checkalive.php",  "entryrank.php",
                                                   "getrank.php", "getranklist.php", "updatelbname.php"};
    return names;
}

ApiAnswer GameApi::Handle(std::string_view endpoint, const Fields& fields, std::string_view clientAddress) {
    const auto& names = Endpoints();
    if (std::find(names.begin(), names.end(), endpoint) == names.end())
        return Refuse(404, ErrCode::UnknownEndpoint, "no such endpoint");
    const int64_t now = clock_();
    // Counted before the check value is computed, so requests with a wrong one use up the
    // address's allowance too.
    if (!perAddress_.Allow(clientAddress, now))
        return Refuse(429, ErrCode::RateLimited, "too many requests from this address");

    const std::string* ck = FormParser::Find(fields, "ck");
    if (!ck) return Refuse(403, ErrCode::BadCheck, "the check value is missing");
    Fields checked;
    checked.reserve(fields.size());
    for (const auto& field : fields) {
        // The check value cannot cover itself, so it is left out; the other fields keep their
        // order.
        if (field.key != "ck") checked.push_back(field);
    }
    const std::string expected = game::CheckValue::Compute(checked, settings_.keyForHashHead, settings_.keyForHashTail);
    // An empty expected value is refused outright, since an empty "ck" would otherwise equal it.
    if (expected.empty() || !SameText(*ck, expected)) return Refuse(403, ErrCode::BadCheck, "the check value is wrong");

    // Only a request with a valid check value may take a place in the window.
    const std::string* rand = FormParser::Find(fields, "rand");
    if (!rand) return Malformed("the field \"rand\" is missing");
    // The value is admitted before the handler runs, so a request that fails later, say with a 503
    // from the storage, has already used its "rand".
    switch (replay_.Admit(*rand, now)) {
        case ReplayGuard::Verdict::Fresh:
            break;
        case ReplayGuard::Verdict::Replayed:
            return Refuse(403, ErrCode::Replayed, "this request was already received");
        case ReplayGuard::Verdict::Malformed:
            return Malformed("the field \"rand\" is not a UUID");
        case ReplayGuard::Verdict::Full:
            return Refuse(503, ErrCode::Busy, "the server is busy; try again later");
    }

    if (endpoint == "newuid.php") return NewUid(fields);
    if (endpoint == "loginlog.php") return LoginLog(fields, now);
    // Reaching this point is the whole answer: the checks above have passed, and the storage is
    // not touched.
    if (endpoint == "checkalive.php") return Ok();
    if (endpoint == "entryrank.php") return EntryRank(fields, now);
    if (endpoint == "getrank.php") return GetRank(fields);
    if (endpoint == "getranklist.php") return GetRankList(fields);
    return UpdateLbName(fields, now);
}

// Returns the refusal to send, or nullopt when the request may go on; `userId` is written only in
// the second case. Whether the player exists is not looked up here: the handlers learn that from
// StoreStatus::UnknownUser.
std::optional<ApiAnswer> GameApi::CheckUser(const Fields& f, int64_t now, int64_t& userId) {
    const std::string* diu = FormParser::Find(f, "diu");
    if (!diu) return Malformed("the field \"diu\" is missing");
    const auto id = ParseInt32(*diu);
    if (!id) return Malformed("the field \"diu\" is not a 32-bit whole number");
    if (*id <= 0) return Refuse(200, ErrCode::UnknownUser, "no player has this id");
    // The key is made from the parsed number, so "7" and "007" share one allowance.
    if (!perUser_.Allow(std::to_string(*id), now))
        return Refuse(429, ErrCode::RateLimited, "too many requests for this player");
    userId = *id;
    return std::nullopt;
}

// There is no player id yet, so CheckUser does not apply and the address limit in Handle is the
// only rate limit.
ApiAnswer GameApi::NewUid(const Fields& f) {
    const std::string* os = FormParser::Find(f, "os");
    const std::string* device = FormParser::Find(f, "dvname");
    const std::string* lang = FormParser::Find(f, "lang_jp");
    if (!os || !device || !lang) return Malformed("the fields \"os\", \"dvname\" and \"lang_jp\" are needed");
    if (*lang != "0" && *lang != "1") return Malformed("the field \"lang_jp\" must be 0 or 1");
    const auto id = storage_.CreateUser({DeviceText(*os), DeviceText(*device), *lang == "1"});
    if (!id) return StorageFailed();
    return Ok({{"userid", std::to_string(*id)}});
}

ApiAnswer GameApi::LoginLog(const Fields& f, int64_t now) {
    std::string error;
    const auto plays = NumberField(f, "play_cnt", error);
    const auto tickets = NumberField(f, "ticket", error);
    const auto cleared = NumberField(f, "level_clear", error);
    const auto stars = NumberField(f, "stars", error);
    // All four fields are read before this test, so `error` names the last one that failed: with
    // "play_cnt" missing and "stars" set to "x", the message is about "stars".
    if (!plays || !tickets || !cleared || !stars) return Malformed(error);
    int64_t userId = 0;
    // Comes after the field tests, so a malformed request costs the player none of the allowance.
    if (auto refused = CheckUser(f, now, userId)) return *refused;
    switch (storage_.LogLogin({userId, *plays, *tickets, *cleared, *stars})) {
        case StoreStatus::Ok:
            return Ok();
        case StoreStatus::UnknownUser:
            return Refuse(200, ErrCode::UnknownUser, "no player has this id");
        case StoreStatus::Failed:
            break;
    }
    return StorageFailed();
}

ApiAnswer GameApi::EntryRank(const Fields& f, int64_t now) {
    std::string error;
    const auto score = NumberField(f, "score", error);
    if (!score) return Malformed(error);
    int64_t userId = 0;
    if (auto refused = CheckUser(f, now, userId)) return *refused;
    // Tested after CheckUser, so implausible scores count against the player's rate limit but
    // never reach the storage.
    if (!ScoreRules::Plausible(*score)) return Refuse(200, ErrCode::ImplausibleScore, "no play can reach this score");
    int32_t best = 0;
    switch (storage_.SubmitScore(userId, *score, &best)) {
        case StoreStatus::Ok:
            // Sends back the value the storage put in `best`, not the score submitted.
            return Ok({{"score", best}});
        case StoreStatus::UnknownUser:
            return Refuse(200, ErrCode::UnknownUser, "no player has this id");
        case StoreStatus::Failed:
            break;
    }
    return StorageFailed();
}

ApiAnswer GameApi::GetRank(const Fields& f) {
    std::string error;
    const auto score = NumberField(f, "score", error);
    if (!score) return Malformed(error);
    const auto rank = storage_.RankOf(*score);
    if (!rank) return StorageFailed();
    return Ok({{"userrank", *rank}});
}

// Rows are counted from 0 and ranks from 1, and tied scores share the rank of their first row, so
// rank - 1 is where the group begins. With scores 90, 80, 80, 70, offset 2 holds an 80 of rank 2,
// and the group starts at row 1. An offset past the last row is returned unchanged; nullopt means
// the storage failed.
std::optional<int64_t> GameApi::TieGroupStart(int64_t offset) {
    const auto row = storage_.Rows(offset, 1);
    if (!row) return std::nullopt;
    if (row->empty()) return offset;
    const auto rank = storage_.RankOf(row->front().score);
    if (!rank) return std::nullopt;
    return *rank - 1;
}

// The game ranks a your-rank page from its first row down, trusting that row's rank
// (userrank less the rows above the player), so the page should open a group of tied
// scores: then every rank it shows is right. It should also show rows above the
// player, so the player's first row is aimed at the middle of the page; where a group
// of ties is too large for that, the page starts at the group right above the player,
// and only when even that group fills a page does it start one row above the player.
std::optional<int64_t> GameApi::YourRankStart(int64_t first, int32_t limit, int64_t total) {
    if (total == 0) return 0;
    // A score below every ranked one gives first == total, one past the last row.
    first = std::min(first, total);
    // Nothing can be shown above the top row, and a one-row page has no space for it. total - 1
    // keeps the page on a real row when first == total.
    if (first == 0 || limit == 1) return std::min(first, total - 1);
    auto start = TieGroupStart(std::max<int64_t>(0, first - std::max(1, limit / 2)));
    if (!start) return std::nullopt;
    // Holds when row `first` is still on the page. With first = 50 and limit = 20 the aim is row
    // 40: a group starting at 35 ends the page at row 54, which is fine, but one starting at 30
    // ends it at 49 and misses the player.
    if (*start + limit > first) return start;
    start = TieGroupStart(first - 1);
    if (!start) return std::nullopt;
    if (*start + limit > first) return start;
    return first - 1;
}

ApiAnswer GameApi::GetRankList(const Fields& f) {
    std::string error;
    const auto page = NumberField(f, "page", error);
    const auto limitAsked = NumberField(f, "limit", error);
    if (!page || !limitAsked) return Malformed(error);
    const std::string* scoreText = FormParser::Find(f, "score");
    if (!scoreText) return Malformed("the field \"score\" is missing");
    std::optional<int32_t> score;
    // An empty score is allowed and means that the player has none; "userrank" is then sent as 0.
    if (!scoreText->empty()) {
        score = ParseInt32(*scoreText);
        if (!score) return Malformed("the field \"score\" is not a 32-bit whole number");
    }
    if (*page < -1) return Malformed("the field \"page\" must be -1, 0 or a page number");
    if (*limitAsked < 1) return Malformed("the field \"limit\" must be at least 1");
    if (*page == -1 && !score) return Malformed("a your-rank page needs a score");
    // A larger limit is cut down, not refused, and page numbers are then counted in pages of the
    // reduced size.
    const int32_t limit = std::min(*limitAsked, kMaxPageRows);

    const auto total = storage_.RankedCount();
    if (!total) return StorageFailed();
    std::optional<int64_t> userRank;
    if (score) {
        userRank = storage_.RankOf(*score);
        if (!userRank) return StorageFailed();
    }
    int64_t start = 0;
    int64_t pageOut = *page;
    if (*page >= 1) {
        // Widened first, because a large page number times the limit can pass 32 bits. Page 3 with
        // 20 rows starts at row 40; page 0 skips this branch and gets the same rows as page 1.
        start = (static_cast<int64_t>(*page) - 1) * limit;
    } else if (*page == -1) {
        const auto s = YourRankStart(*userRank - 1, limit, *total);
        if (!s) return StorageFailed();
        start = *s;
        // The numbered page that holds the first row, though a your-rank page need not start on a
        // page boundary: start = 45 with 20 rows gives 45 / 20 + 1 = 3.
        pageOut = start / limit + 1;
    }
    const auto rows = storage_.Rows(start, limit);
    if (!rows) return StorageFailed();

    // Four parallel lists: the same index in each describes the same player.
    nlohmann::json ids = nlohmann::json::array(), scores = nlohmann::json::array(), names = nlohmann::json::array(),
                   ranks = nlohmann::json::array();
    int64_t rank = 0;
    for (size_t i = 0; i < rows->size(); ++i) {
        const RankRow& r = (*rows)[i];
        if (i == 0) {
            // The first row may belong to a group of ties that began on an earlier page, so its
            // rank has to come from the storage.
            const auto first = storage_.RankOf(r.score);
            if (!first) return StorageFailed();
            rank = *first;
        } else if (r.score != (*rows)[i - 1].score) {
            // A new score opens a group at its own position, and tied rows keep the rank before
            // them. With start = 40 and scores 500, 500, 480, where the storage ranks 500 at 39,
            // the ranks are 39, 39 and 40 + 2 + 1 = 43.
            rank = start + static_cast<int64_t>(i) + 1;
        }
        ids.push_back(r.userId);
        scores.push_back(r.score);
        names.push_back(PlayerName::Escape(r.name));
        ranks.push_back(rank);
    }
    return Ok({{"page", pageOut},
               {"userrank", userRank.value_or(0)},
               {"list_userid", std::move(ids)},
               {"list_score", std::move(scores)},
               {"list_username", std::move(names)},
               {"list_rank", std::move(ranks)}});
}

ApiAnswer GameApi::UpdateLbName(const Fields& f, int64_t now) {
    const std::string* raw = FormParser::Find(f, "lbname");
    if (!raw) return Malformed("the field \"lbname\" is missing");
    int64_t userId = 0;
    if (auto refused = CheckUser(f, now, userId)) return *refused;
    // Runs after CheckUser, so a name that is refused still counts against the player's rate
    // limit.
    const auto name = PlayerName::Clean(*raw);
    if (!name) return Malformed("the name is not UTF-8");
    // The name is stored cleaned but not escaped; escaping is done only for answers, here and in
    // GetRankList, so storing an escaped name would escape it twice.
    switch (storage_.SetName(userId, *name)) {
        case StoreStatus::Ok:
            return Ok({{"lbname", PlayerName::Escape(*name)}});
        case StoreStatus::UnknownUser:
            return Refuse(200, ErrCode::UnknownUser, "no player has this id");
        case StoreStatus::Failed:
            break;
    }
    return StorageFailed();
}

}  // namespace server
