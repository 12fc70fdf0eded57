// The remote configuration: one small JSON file fetched from the configuration
// host at launch, and the answers the ad code and a few screens read from it
// (which ad networks to try in which order, how often interstitials come, how
// likely the video offer is, when app-open ads may show, which link goes with a
// share). Every answer has a built-in default that holds until a file has loaded,
// so the game runs fully without the file; once one has loaded, the answers come
// from it, also after later failed reloads.
//
// A component on the application manager's persistent object, registered as the
// World's service (Instance). At most one file request is in flight: a second
// ConnectConfigFile while one runs sends nothing and only replaces the callback the
// running one will call. The request goes through the component's own transport
// (the null one, which fails every request, until the application plugs in the
// HTTP client), pumped once a frame in Update; it is cancelled when the component
// goes, and no callback runs after that.
//
// The file lives at the configuration host + "/ap/adorder/" + "6041.txt" (Android
// builds read "6041A.txt"); the host comes from WebRequestSettings. A file that is
// not a JSON object, or a declared key with a value of another type, counts as a
// failed request; so does an answer over the transport's body limit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/RemoteConfigLoader.h"
#include "game/online/WebConfigData.h"
#include "game/online/WebRequestSettings.h"
#include "game/online/WebTransport.h"

namespace engine {
class World;
}

namespace game {

class WebConfig : public RemoteConfigLoader {
public:
    /// Folder of the configuration files on the configuration host.
    static constexpr std::string_view URLPath = "/ap/adorder/";
    /// The game's number on the configuration host.
    static constexpr std::string_view SKU = "6041";
    /// Seconds for the whole file request.
    static constexpr double WWWRequestTimeOut = 10;
    /// Path and query of the built-in share link on the configuration host.
    static constexpr std::string_view DefaultSharePath = "/s/?u=24";

    /// Ad network ids of the order lists.
    static constexpr int kAdMob = 6;
    static constexpr int kAppLovinMax = 7;
    static constexpr int kVideoNetwork = 9;

    /// Starts with the null transport, no settings (no file URL) and every default.
    WebConfig();
    ~WebConfig() override;

    /// The World's loader, or nullptr when it has none (registered when it wakes, cleared when
    /// it goes).
    static WebConfig* Instance(const engine::World& world);

    /// Where the file is: the settings' configuration host. Without valid settings there is no
    /// URL, every load fails and CanConnect is false. A running request is dropped unanswered.
    void SetSettings(const std::optional<WebRequestSettings>& settings);
    /// Replaces the transport (nullptr: the null one, and CanConnect turns false). A running
    /// request is dropped unanswered.
    void SetTransport(std::unique_ptr<WebTransport> transport);
    /// The transport in use; owned by this component.
    WebTransport& transport() { return *transport_; }
    /// Whether the per-language values are picked for a Japanese player (element 0 of a pair).
    void SetJapanese(bool isJP) { isJP_ = isJP; }
    /// True when the per-language pick is the Japanese one.
    bool isJapanese() const { return isJP_; }

    /// The file's URL: host + "/ap/adorder/" + "6041" (+ "A" on Android) + ".txt"; empty
    /// without settings.
    const std::string& configURL() const { return configURL_; }
    /// The file name on the configuration host for this platform.
    static std::string ConfigFileName(bool android);

    /// True while a file request is in flight.
    bool Loading() const { return loading_; }
    /// True when the last finished request succeeded; false again while a new one runs.
    bool Loaded() const override { return loaded_; }
    /// True when the last finished request failed.
    bool Error() const override { return error_; }
    /// True with a transport connected and a file URL on a host that can answer (not a
    /// reserved ".invalid" name).
    bool CanConnect() const override;
    /// The last file read successfully; none until then, kept through later failures.
    const std::optional<WebConfigData>& WebConfData() const { return webConfData_; }

    /// Loads the file: stores `callback` (replacing an earlier one), and unless a request is in
    /// flight already, sends one and, when it ends, applies the file (on success) and invokes
    /// the stored callback once, with Loading already false. While another request is in
    /// flight it ends at once and that request calls `callback` instead. A timed sequence the
    /// caller runs; stopping it cancels its request, and no callback runs.
    engine::Coroutine ConnectConfigFile(std::function<void()> callback) override;

    /// Network ids to try for banners, first choice first; 6, 7 until a file gives its own.
    /// An empty list means no banner at all.
    const std::vector<int>& AdBannerNetworkIDs() const { return adBannerNetworkIDs_; }
    /// Network ids to try for rectangle ads; 6 until a file gives its own; empty: none.
    const std::vector<int>& AdRectNetworkIDs() const { return adRectNetworkIDs_; }
    /// Network ids to try for interstitials; 6, 7, 9 until a file gives its own; empty: none.
    const std::vector<int>& AdInsteNetworkIDs() const { return adInsteNetworkIDs_; }
    /// Network ids to try for rewarded videos; 6, 7, 9 until a file gives its own; empty: none.
    const std::vector<int>& AdRewardNetworkIDs() const { return adRewardNetworkIDs_; }
    /// Banner reload interval in seconds: 240, then the file's adBannerReloadSec. Read by no ad.
    int BannerReloadSec() const { return bannerReloadSec_; }
    /// Rectangle reload interval in seconds: 240, then the file's adBannerReloadSec. Read by no ad.
    int RectReloadSec() const { return rectReloadSec_; }

    /// The game-end interstitial is due on play counts divisible by this; 0 off. Default 3.
    int GetInsteRateGameEnd() const;
    /// Interstitial at start (asked by no screen). Default 3.
    int GetInsteAtStart() const;
    /// Percent chance 0..100 of the rewarded-video offer after a clear. Default 20.
    int GetRatioVideoReward() const;
    /// Least seconds from one shown interstitial to the next; 0 never. Default 180.
    int GetIntervalSecInste() const;
    /// Minutes in the background before an app-open ad may show; 0 off. Default 5.
    int GetLaunchAdSleepJudgeMin() const;
    /// Least minutes from one shown app-open ad to loading the next; 0 off. Default 15.
    int GetLaunchAdIntervalMin() const;
    /// The link attached to a screenshot share: the configuration host + "/s/?u=24" until a file
    /// gives its own; empty without settings or on a reserved ".invalid" host.
    std::string GetShareURL() const override;

    /// Replaces `list` with the numbers of the per-language pick of `aryData` ("6, 7" → 6, 7;
    /// pieces that are no decimal integer are skipped, so "6,,x,9" → 6, 9 and "x" → empty).
    /// A missing or empty `aryData` leaves `list` as it was.
    static void SetAdOrderList(std::vector<int>& list, const WebConfigData::Texts& aryData, bool isJP);
    /// The per-language pick: the one element, or element 0 for Japanese and 1 otherwise;
    /// nullptr for a missing or empty list.
    template <class T>
    static const T* PickByLanguage(const std::optional<std::vector<T>>& values, bool isJP) {
        if (!values || values->empty()) return nullptr;
        return values->size() == 1 ? &values->front() : &(*values)[isJP ? 0 : 1];
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    /// Moves the file request on, once a frame before the sequence polls it.
    void Update() override;

private:
    int PickInt(const WebConfigData::Ints& values, int fallback) const;
    void Apply(WebConfigData data);
    void DropRequest();

    std::unique_ptr<WebTransport> transport_;
    bool connected_ = false;
    bool isJP_ = false;
    std::string configURL_;
    std::string defaultShareURL_;
    bool loading_ = false;
    bool loaded_ = false;
    bool error_ = false;
    std::optional<WebConfigData> webConfData_;
    std::function<void()> callbackConfigLoaded_;
    WebRequestHandle request_;
    uint64_t attempt_ = 0;  // counts loads, so a dropped one's sequence knows it is no longer current
    std::vector<int> adBannerNetworkIDs_;
    std::vector<int> adRectNetworkIDs_;
    std::vector<int> adInsteNetworkIDs_;
    std::vector<int> adRewardNetworkIDs_;
    int bannerReloadSec_ = 240;
    int rectReloadSec_ = 240;
    // Expires with the component: a caller's sequence that outlives it touches nothing.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
