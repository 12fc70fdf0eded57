// The one mediation manager between the game and the ad networks. It lives on a
// persistent object of its own (a second manager destroys itself at creation) and
// decides whether an advert may be loaded or shown: never for an ads-free player
// (banner, rectangle, interstitial, app-open), never without consent, rewarded
// videos only while the player's setting allows them. What passes is handed to
// the AdNetworks behind it; until the networks are connected that is
// NullAdNetworks: nothing loads, no interstitial or video is ever shown, and every
// caller takes its "not available" path. It also decides when the game-end
// interstitial is due.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/ads/AdNetworks.h"

namespace game {
class Data;
}

namespace Oskerby {

class AdsManager : public engine::Component {
public:
    /// Every play count divisible by this is due a game-end interstitial, until the remote
    /// configuration says otherwise; 0 would switch it off.
    static constexpr int kDefaultInsteRateGameEnd = 3;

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

    /// Sets IsConsent.
    void SetIsConsent(bool isOn) { IsConsent = isOn; }
    /// Replaces the networks (nullptr: NullAdNetworks).
    void SetNetworks(std::unique_ptr<AdNetworks> networks);
    /// Where the game-end rate comes from (the remote configuration); nullptr: the built-in 3.
    void SetInsteRateGameEndSource(std::function<int()> source);
    /// The game-end rate now in force.
    int GetInsteRateGameEnd() const;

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
    /// True when an interstitial is being shown; `onClosed` then runs when it closes.
    /// False: nothing is shown and `onClosed` never runs.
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

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// True when adverts other than rewarded videos may go ahead; logs why not otherwise.
    bool AdsAllowed(const char* what, bool needsConsent) const;

    std::unique_ptr<AdNetworks> networks_;
    std::function<int()> insteRateGameEnd_;
};

}  // namespace Oskerby
