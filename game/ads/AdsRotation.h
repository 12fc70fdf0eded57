// The networks behind the ads manager when its three adapters are connected: each
// show request walks the configuration's order list for its kind, starting at the
// kind's persistent counter and falling through to the next network when one
// cannot show; the counter is saved one past the last position tried, shown or
// not, so the rotation goes on across requests and launches. Loads go to every
// adapter that serves the kind. The manager keeps its gates in front of this.
#pragma once

#include <functional>
#include <vector>

#include "game/ads/AdNetworks.h"

namespace Oskerby {

class AdsManager;

class AdsRotation : public AdNetworks {
public:
    /// `manager` owns this and holds the adapters, the player data and the configuration.
    explicit AdsRotation(AdsManager& manager) : manager_(manager) {}

    /// Hides AdMob's banner and rectangle and AppLovin's banner and MREC.
    void HideBanner() override;
    /// AdMob preloads a banner (AppLovin keeps its own loaded).
    void LoadBanner() override;
    /// Banner by rotation over BannerCount.
    bool ShowBanner() override;
    /// AdMob preloads a rectangle.
    void LoadRect() override;
    /// Rectangle by rotation over RectCount.
    bool ShowRect() override;
    /// The video network, AdMob, then AppLovin load an interstitial.
    void LoadInterstitial() override;
    /// Stores `onClosed` in all three adapters, so whichever shows reports the end; they are
    /// cleared again when none could show.
    bool ShowInterstitial(std::function<void()> onClosed) override;
    /// The video network, AdMob, then AppLovin load a rewarded ad.
    void LoadReward() override;
    /// The video network's rewarded placement is loaded, or AppLovin's or AdMob's is ready.
    bool IsRewardReady() const override;
    /// True when some adapter has an SDK behind it that could ever load a rewarded video.
    bool ServesRewards() const override;
    /// As ShowInterstitial, with the reward callback.
    bool ShowReward(std::function<void(bool rewarded)> onEnd) override;
    /// AdMob loads its app-open ad.
    void LoadOpenAd() override;

private:
    AdsManager& manager_;
};

}  // namespace Oskerby
