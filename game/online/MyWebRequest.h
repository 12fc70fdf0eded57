// The game's client for the game server's script endpoints under "/ap/golf/api/".
// Every call has one shape: an ordered list of text parameters, a fresh "rand"
// UUID, an MD5 check value "ck" over the values framed by the two check texts,
// a URL-encoded form POST with a 10-second time-out handed to the transport, and
// the JSON answer read into a WebRequestData for the caller's callback.
//
// A component on the application manager's persistent object, so calls are never
// cut off by scene changes. It keeps no state between calls; each runs as its own
// timed sequence, any number may overlap. Each callback runs exactly once, on a
// later frame than the call, on the main thread; a failed call (transport failure,
// HTTP error status, unreadable answer, missing settings) hands it no record
// (nullptr). The component pumps its transport once a frame in Update, before the
// sequences poll it; it starts on the null transport (no network) until the
// application plugs in the HTTP client.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "game/online/ParamsKeyAndValue.h"
#include "game/online/WebRequestSettings.h"
#include "game/online/WebTransport.h"
#include "game/player/WebRequestData.h"

namespace game {

class MyWebRequest : public engine::Component {
public:
    /// Receives the answer, or nullptr when the call failed; the record lives for the call only.
    using Callback = std::function<void(const WebRequestData*)>;

    /// Path of every endpoint on the game server's host.
    static constexpr std::string_view URLApiPath = "/ap/golf/api/";
    /// Creates a user id.
    static constexpr std::string_view URLRequestNewUID = "newuid.php";
    /// Login log.
    static constexpr std::string_view URLRequestLoginLog = "loginlog.php";
    /// Alive check.
    static constexpr std::string_view URLRequestCheckAlive = "checkalive.php";
    /// Submits the ranking score.
    static constexpr std::string_view URLRequestEntryRank = "entryrank.php";
    /// Rank of a score.
    static constexpr std::string_view URLRequestGetRank = "getrank.php";
    /// One page of the ranking list.
    static constexpr std::string_view URLRequestGetRankList = "getranklist.php";
    /// Stores the leaderboard name.
    static constexpr std::string_view URLRequestEntryLBName = "updatelbname.php";
    /// Seconds for the whole exchange.
    static constexpr double WWWRequestTimeOut = 10;

    /// Starts with the null transport and no settings (every call then fails).
    MyWebRequest();
    ~MyWebRequest() override;

    /// The server host and check texts; without valid ones every call fails with a log line.
    void SetSettings(std::optional<WebRequestSettings> settings);
    /// True when valid settings are in force.
    bool hasSettings() const { return settings_.has_value(); }
    /// Replaces the transport (nullptr: the null one). Calls in flight are dropped unanswered.
    void SetTransport(std::unique_ptr<WebTransport> transport);
    /// The transport in use; owned by this component.
    WebTransport& transport() { return *transport_; }

    /// What the user id creation tells the server about the device.
    struct Device {
        std::string os;         ///< operating-system description ("os")
        std::string model;      ///< device model ("dvname")
        bool japanese = false;  ///< system language is Japanese ("lang_jp" = "1")
    };
    /// Sets the device description GetNewUserID sends.
    void SetDevice(Device device) { device_ = std::move(device); }
    /// The device description in use.
    const Device& device() const { return device_; }

    /// Creates a user id: "os", "dvname", "lang_jp" ("newuid.php").
    void GetNewUserID(Callback callback);
    /// Login log: "diu", "play_cnt", "ticket", "level_clear", "stars" ("loginlog.php"); no callback.
    void SendLoginLog(const std::string& uid, int playCnt, int tickets, int lvClear, int stars);
    /// Alive check: only "rand" and "ck" ("checkalive.php").
    void CheckAlive(Callback callback);
    /// Submits the ranking score: "diu" = uid, "score" = score ("entryrank.php").
    void SendScore(const std::string& uid, int score, Callback callback);
    /// Rank of a score: "score" ("getrank.php").
    void GetRank(int score, Callback callback);
    /// One page of the list: "page", "limit", "score" (empty when score < 0) ("getranklist.php").
    void GetRankList(int page, int limit, int score, Callback callback);
    /// Stores the leaderboard name: "diu", "lbname" (may be empty) ("updatelbname.php").
    void EntryLBName(const std::string& uid, const std::string& lbname, Callback callback);

    /// "https://host" + "/ap/golf/api/"; empty without settings.
    std::string GetURLBase() const;
    /// The "rand" parameter: a new version-4 UUID as 36 lower-case characters.
    static ParamsKeyAndValue GetRandomParam();
    /// 32 lower-case hex digits of MD5(head + every value in list order + tail), over UTF-8 bytes.
    static std::string HashStringForRequestParam(const std::vector<ParamsKeyAndValue>& listParams,
                                                 std::string_view head, std::string_view tail);
    /// The form body: every parameter, then "ck", URL-encoded (UTF-8) in list order.
    static std::string BuildFormBody(const std::vector<ParamsKeyAndValue>& listParams, const std::string& ck);

protected:
    /// Moves the transport's requests on, once a frame before the sequences poll them.
    void Update() override;

private:
    void Request(std::string_view endpoint, std::vector<ParamsKeyAndValue> listParams, Callback callback);
    engine::Coroutine RequestToWebServer(std::string url, std::vector<ParamsKeyAndValue> listParams, Callback callback);

    std::unique_ptr<WebTransport> transport_;
    std::optional<WebRequestSettings> settings_;
    Device device_;
};

}  // namespace game
