// The adapter between the ads manager and the AppLovin MAX SDK (network id 7):
// a banner and an MREC at the bottom centre (created once when the SDK is ready;
// the SDK keeps them loaded), interstitials loaded on request and rewarded ads
// requested again after every show. Consent goes to the SDK explicitly before it
// starts. Full-screen ads report their end through the callbacks the manager
// stores here; they stay stored after they ran (the manager replaces them before
// every show, and guards against a second report). It owns its SDK, so no event
// arrives after the adapter is gone; without one, or before the SDK reports that
// it started, every operation does nothing or returns false.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/ads/AppLovinSdk.h"

namespace Oskerby {

class AdsAppLovin : public engine::Component {
public:
    AdsAppLovin();
    ~AdsAppLovin() override;

    /// Ad unit ids (16 hexadecimal digits) of the banner, MREC, interstitial and rewarded ad.
    std::string appLovinBannerAdUnitId = "4f1c9a0e7b3d2c58";
    std::string appLovinMRECUnitID = "9b2e6d1a3c7f0e45";
    std::string appLovinInsteAdUnitID = "c3a8f5e2d9b1074e";
    std::string appLovinRewardAdUnitID = "7e0d4b9c2a6f1835";
    /// The account's key at the network.
    std::string sdkKey = "kVr3Lq8ZtP2mWx7Hn4Jb9Gd6Fs1Yc5Ae0Uo3Ki8Tl2Rp7Qw4Ez9Xv6Bn1Mh5Dj0Sg3Cf8Ay2Nu7Io4Lk9Pt6We";

    /// Plugs in the SDK (owned); nullptr leaves the adapter inert.
    void SetSdk(std::unique_ptr<sdk::AppLovinSdk> sdk) { sdk_ = std::move(sdk); }
    /// True when an SDK is plugged in.
    bool HasSdk() const { return sdk_ != nullptr; }

    /// Passes the privacy flags and starts the SDK, once.
    void InitializeAds();
    /// Shows the banner when started and it holds an ad; false otherwise.
    bool ShowAppLovinBanner();
    /// Hides the banner once started.
    void HideAppLovinBanner();
    /// Shows the MREC (at the bottom centre) when started and it holds an ad; false otherwise.
    bool ShowAppLovinMREC();
    /// Hides the MREC once started.
    void HideAppLovinMREC();
    /// Loads an interstitial unless one is ready.
    void RequestAppLovinInterstitial();
    /// Shows the interstitial when started and one is ready; false otherwise.
    bool ShowAppLovinInterstitial();
    /// Loads a rewarded ad once started.
    void RequestAppLovinRewardedAd();
    /// Clears isRecievedReward and shows the rewarded ad when one is ready.
    bool PlayAppLovinRewardVideo();
    /// Started and a rewarded ad is ready.
    bool IsAppLovinRewardAdsReady() const;
    /// Stores the callback run when an interstitial ends (kept after it ran).
    void SetInsteCallback(std::function<void()> callback) { callbackInsteEnd = std::move(callback); }
    /// Stores the callback run when a rewarded ad ends (kept after it ran).
    void SetCalbackRewardEnd(std::function<void(bool)> callback) { callbackRewardEnd = std::move(callback); }

    /// Start-up requested; the SDK reported it ready; the banner and MREC hold an ad; the SDK
    /// granted the reward in the current rewarded show; the stored end callbacks.
    bool isInitCalled = false;
    bool isInitComplete = false;
    bool isBannerLoaded = false;
    bool isMRecLoaded = false;
    bool isRecievedReward = false;
    std::function<void()> callbackInsteEnd;
    std::function<void(bool)> callbackRewardEnd;

private:
    void OnInitialized();

    std::unique_ptr<sdk::AppLovinSdk> sdk_;
};

}  // namespace Oskerby
