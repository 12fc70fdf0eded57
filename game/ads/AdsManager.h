// The one mediation manager between the game and the ad networks. It lives on a
// persistent object of its own (a second manager destroys itself at creation) and
// decides whether an advert may be loaded or shown: never for an ads-free player
// (banner, rectangle, interstitial, app-open), never without consent, rewarded
// videos only while the player's setting allows them. What passes is handed to
// the AdNetworks behind it: when the three adapters (AdsAdMob, AdsAppLovin,
// AdsVideoNet) sit on the manager's object, that is the rotation over them
// (AdsRotation), which walks the configuration's order list per kind from a
// persistent counter; without them it is NullAdNetworks, nothing loads, and every
// caller takes its "not available" path. It also decides when interstitials are
// due (every n-th play, and not within an interval of the last one) and where the
// rectangle advert goes.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "game/ads/AdNetworks.h"

namespace engine {
class RectTransform;
}
namespace game {
class Data;
}

namespace Oskerby {

class AdConsent;
class AdsAdMob;
class AdsAppLovin;
class AdsVideoNet;

/// A rectangle on the screen, origin at the top-left, in pixels or density-independent units.
struct AdRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class AdsManager : public engine::Component {
public:
    /// Every play count divisible by this is due a game-end interstitial, until the remote
    /// configuration says otherwise; 0 would switch it off.
    static constexpr int kDefaultInsteRateGameEnd = 3;

    /// Least seconds between interstitials until the configuration says otherwise.
    static constexpr int kDefaultIntervalSecInste = 180;
    /// Minutes in the background before an app-open ad, until the configuration says otherwise.
    static constexpr int kDefaultLaunchAdSleepJudgeMin = 5;
    /// Least minutes between app-open ads, until the configuration says otherwise.
    static constexpr int kDefaultLaunchAdIntervalMin = 15;

    using TimePoint = std::chrono::system_clock::time_point;
    /// One network's show operation for a kind of ad: true when it started showing one.
    using ShowTable = std::map<int, std::function<bool()>>;

    /// Starts with NullAdNetworks, no consent and the built-in game-end rate.
    AdsManager();
    ~AdsManager() override;

    /// The World's manager, or nullptr when it has none (registered when the first one wakes,
    /// cleared when it goes).
    static AdsManager* Instance(const engine::World& world);

    /// Ads may be requested and shown; set by the consent flow, false until then.
    bool IsConsent = false;
    /// The player's record: ads-free flag, rewarded setting, play count. Not owned; without
    /// it nothing is loaded or shown and no interstitial is due.
    game::Data* data = nullptr;
    /// The consent manager's answers; not owned. Without one the regulation does not apply.
    const AdConsent* consent = nullptr;
    /// The marked area the rectangle advert covers; not owned, nullptr until a scene marks one.
    const engine::RectTransform* rectAdsScaler = nullptr;
    /// The screen's dots per inch divided by 160, density-independent units to pixels; 0 while
    /// unknown (then GetRectAdsSizeAndPos falls back, see there).
    float screenDensityScale = 0;
    /// The interval test says no before this moment; creation time + 1 s.
    TimePoint DtInsteEndTime;
    /// True when the player reads Japanese (the wording of ShowNotReadyVideoMessage).
    bool isJapanese = false;

    /// The adapters found on the manager's object when it starts, or nullptr.
    AdsVideoNet* adsVideoNet = nullptr;
    /// (AdMob)
    AdsAdMob* adsAdMob = nullptr;
    /// (AppLovin MAX)
    AdsAppLovin* adsAppLovin = nullptr;

    /// Sets IsConsent.
    void SetIsConsent(bool isOn) { IsConsent = isOn; }
    /// Replaces the networks (nullptr: NullAdNetworks).
    void SetNetworks(std::unique_ptr<AdNetworks> networks);
    /// Where the game-end rate comes from (the remote configuration); nullptr: the built-in 3.
    void SetInsteRateGameEndSource(std::function<int()> source);
    /// The game-end rate now in force.
    int GetInsteRateGameEnd() const;

    /// Where "now" comes from (device clock by default; tests set their own). Sets
    /// DtInsteEndTime to now + 1 s again.
    void SetClock(std::function<TimePoint()> clock);
    /// The clock's current time.
    TimePoint Now() const;
    /// Where ShowNotReadyVideoMessage sends its text (the common message dialog).
    void SetMessageSink(std::function<void(const std::string&)> sink) { messageSink_ = std::move(sink); }

    /// Initialises the three adapters and sets IsConsent, when consent allows ads (no
    /// regulation, or CanShowAds) and ads or rewarded videos are on; otherwise does nothing.
    /// Safe to call any number of times.
    void InitializeAdSDKs();

    /// Walks `list` cyclically from position `counter` (modulo its length), invoking `table`'s
    /// operation for each id until one returns true; an id without an operation, or one that
    /// returns false, adds 1 to `counter` and to `reCnt`. False once `reCnt` reaches the list's
    /// length (at once for an empty list).
    static bool CallSelectedAdNetworkFunction(int& counter, const std::vector<int>& list, const ShowTable& table,
                                              int& reCnt);

    /// The order lists of the remote configuration (its built-in ones without it).
    std::vector<int> BannerNetworkIDs() const;
    /// (rectangle)
    std::vector<int> RectNetworkIDs() const;
    /// (interstitial)
    std::vector<int> InsteNetworkIDs() const;
    /// (rewarded)
    std::vector<int> RewardNetworkIDs() const;
    /// The configuration's interval values, or their built-in defaults.
    int GetIntervalSecInste() const;
    /// Minutes in the background before an app-open ad.
    int GetLaunchAdSleepJudgeMin() const;
    /// Least minutes from one opened app-open ad to loading the next.
    int GetLaunchAdIntervalMin() const;

    /// Hides banner and rectangle adverts; never gated.
    void HideBanner();
    /// Loads a banner advert unless ads-free.
    void LoadBanner();
    /// Hides every banner and rectangle, then shows a banner; false (nothing shown or hidden)
    /// when ads-free or without consent.
    bool ShowBanner();
    /// Loads interstitials unless ads-free or without consent.
    void LoadInste();
    /// Hides every banner and rectangle, then shows a rectangle, unless ads-free or without consent.
    void ShowRect();
    /// Loads a rectangle advert unless ads-free.
    void LoadRect();
    /// Loads the app-open advert unless ads-free or without consent.
    void LoadOpenAd();
    /// Loads rewarded videos while the rewarded setting is on and consent is given.
    void LoadReward();
    /// True when this play count is due a game-end interstitial: never for an ads-free player
    /// or without consent or at rate 0; otherwise when the play count is a multiple of the rate.
    bool IsHitGameEndInterstitialDisplay() const;
    /// The interval test: false when ads-free, without consent or at interval 0, and before
    /// DtInsteEndTime; true otherwise.
    bool IsHitInterstitialDisplay() const;
    /// DtInsteEndTime = now + GetIntervalSecInste() seconds.
    void SetInsteEndTime();
    /// True when an interstitial is being shown (and a new interval starts); `onClosed` then
    /// runs once when it closes. False: nothing is shown and `onClosed` never runs.
    bool ShowInste(std::function<void()> onClosed);
    /// True when a rewarded video is loaded and may be shown (whatever the gates say).
    bool IsRewardAdsReady() const;
    /// True when a connected network serves rewarded videos; false with no network connected.
    bool HasRewardNetwork() const;
    /// Shows a rewarded video. Ends in exactly one call of `onEnd`, on the main thread: at once
    /// with false when the rewarded setting is off, without consent or when no network can show
    /// one (then the result is false too); otherwise when the video ends, with whether it earned
    /// the reward.
    bool ShowReward(std::function<void(bool rewarded)> onEnd);
    /// Tells the player that no video is in stock, in their language, through the message sink.
    void ShowNotReadyVideoMessage();

    /// The screen rectangle of `corners` (screen pixels, origin bottom-left, y up: bottom left,
    /// bottom right, top right, top left) on a screen `screenHeight` pixels high: x, y from the
    /// top-left, width, height. With `dp` everything is divided by `scale`; a scale that is not
    /// finite and positive falls back to `fallbackScale`, then to 1, so the result stays finite.
    static AdRect GetRectAdsSizeAndPos(const std::array<engine::Vec2, 4>& corners, float screenHeight, bool dp,
                                       float scale, float fallbackScale);
    /// The same for a laid-out rectangle, on this World's screen and density; the fallback for
    /// an unknown density is the canvas's own pixels per unit (its reference layout is in
    /// density-independent units already). Empty rectangle without `rt`.
    AdRect GetRectAdsSizeAndPos(const engine::RectTransform* rt, bool dp) const;
    /// GetRectAdsSizeAndPos(rectAdsScaler, true), for the AdMob rectangle.
    AdRect GetRectAdsSizeAndPosAdMob() const { return GetRectAdsSizeAndPos(rectAdsScaler, true); }

protected:
    void Awake() override;
    /// Finds the adapters on this object and, unless networks were set already, rotates over them.
    void Start() override;
    void OnDestroy() override;

private:
    /// True when adverts other than rewarded videos may go ahead; logs why not otherwise.
    bool AdsAllowed(const char* what, bool needsConsent) const;

    std::unique_ptr<AdNetworks> networks_;
    bool networksChosen_ = false;  // SetNetworks was called: Start leaves them alone
    std::function<int()> insteRateGameEnd_;
    std::function<TimePoint()> clock_;
    std::function<void(const std::string&)> messageSink_;
};

}  // namespace Oskerby
