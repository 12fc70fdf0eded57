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
// unreadable answer, missing settings) hands it no record (nullptr). The transport
// is the null one (no network) until an HTTP client is plugged in.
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
    /// Submits the ranking score.
    static constexpr std::string_view URLRequestEntryRank = "entryrank.php";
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

    /// Submits the ranking score: "diu" = uid, "score" = score ("entryrank.php").
    void SendScore(const std::string& uid, int score, Callback callback);

    /// "https://host" + "/ap/golf/api/"; empty without settings.
    std::string GetURLBase() const;
    /// The "rand" parameter: a new version-4 UUID as 36 lower-case characters.
    static ParamsKeyAndValue GetRandomParam();
    /// 32 lower-case hex digits of MD5(head + every value in list order + tail), over UTF-8 bytes.
    static std::string HashStringForRequestParam(const std::vector<ParamsKeyAndValue>& listParams,
                                                 std::string_view head, std::string_view tail);
    /// The form body: every parameter, then "ck", URL-encoded (UTF-8) in list order.
    static std::string BuildFormBody(const std::vector<ParamsKeyAndValue>& listParams, const std::string& ck);

private:
    void Request(std::string_view endpoint, std::vector<ParamsKeyAndValue> listParams, Callback callback);
    engine::Coroutine RequestToWebServer(std::string url, std::vector<ParamsKeyAndValue> listParams, Callback callback);

    std::unique_ptr<WebTransport> transport_;
    std::optional<WebRequestSettings> settings_;
};

}  // namespace game
