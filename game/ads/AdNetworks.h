// The seam between the ads manager and the ad networks. The manager decides
// whether an advert may be loaded or shown (ads-free player, consent, rewarded
// setting); what sits behind this interface loads and shows it. The networks'
// adapters and their rotation plug in here; until then NullAdNetworks stands
// in, with no network connected.
#pragma once

#include <functional>

namespace Oskerby {

class AdNetworks {
public:
    virtual ~AdNetworks() = default;

    /// Takes down every banner and rectangle advert.
    virtual void HideBanner() = 0;
    /// Starts loading a banner advert. A network that serves no banners keeps this default.
    virtual void LoadBanner() {}
    /// True when a banner advert is now shown. A network that serves no banners keeps this default.
    virtual bool ShowBanner() { return false; }
    /// Starts loading a rectangle advert.
    virtual void LoadRect() = 0;
    /// True when a rectangle advert is now shown.
    virtual bool ShowRect() = 0;
    /// Starts loading interstitials.
    virtual void LoadInterstitial() = 0;
    /// True when an interstitial is now shown; `onClosed` then runs once when it closes.
    /// False: `onClosed` is never called.
    virtual bool ShowInterstitial(std::function<void()> onClosed) = 0;
    /// Starts loading rewarded videos.
    virtual void LoadReward() = 0;
    /// True when a rewarded video is loaded and may be shown.
    virtual bool IsRewardReady() const = 0;
    /// True when a network that serves rewarded videos is connected at all, so "none ready"
    /// means "none yet" rather than "never in this build".
    virtual bool ServesRewards() const { return true; }
    /// True when a rewarded video is now shown; `onEnd` then runs once when it ends, with
    /// whether the reward was earned. False: nothing is shown and `onEnd` is never called.
    /// A network that serves no rewarded videos keeps this default.
    virtual bool ShowReward(std::function<void(bool rewarded)> /*onEnd*/) { return false; }
    /// Starts loading the app-open advert.
    virtual void LoadOpenAd() = 0;
};

}  // namespace Oskerby
