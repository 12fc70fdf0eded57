// The adapter between the ads manager and the video ad network (network id 9):
// an interstitial video from the placement "video" and a rewarded video from
// "rewardedVideo". It hands the player's consent to the network before it starts,
// loads each placement on request, keeps its own loaded flag per placement, and
// reports the end of a show through the callbacks the manager stores in it; the
// adapter is the SDK's one listener. It owns its SDK, so no notification can
// arrive after the adapter is gone. Without an SDK (or before the network has
// started) it loads nothing and shows nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "sdk/ads/VideoNetSdk.h"

namespace Oskerby {

class AdsVideoNet : public engine::Component, public sdk::VideoNetListener {
public:
    AdsVideoNet();
    ~AdsVideoNet() override;

    /// The game's id at the network.
    std::string videoNetGameID = "5830417";
    /// Interstitial placement.
    std::string unitIDInste = "video";
    /// Rewarded placement.
    std::string unitIDReward = "rewardedVideo";
    /// Start the network in test mode.
    bool isVideoNetTestMode = false;

    /// Plugs in the SDK (owned); nullptr leaves the adapter inert.
    void SetSdk(std::unique_ptr<sdk::VideoNetSdk> sdk) { sdk_ = std::move(sdk); }
    /// True when an SDK is plugged in.
    bool HasSdk() const { return sdk_ != nullptr; }

    /// Passes consent as metadata, then starts the network; does nothing once it has started.
    void InitializeAds();
    /// Loads the interstitial placement when started and it holds no ad.
    void LoadVideoNetInste();
    /// Loads the rewarded placement when started and it holds no ad.
    void LoadVideoNetReward();
    /// Shows the interstitial placement when it holds an ad; false otherwise.
    bool ShowVideoNetInste();
    /// Shows the rewarded placement when it holds an ad; false otherwise.
    bool ShowVideoNetReward();
    /// True when the rewarded placement holds an ad.
    bool IsVideoNetRewardAdsReady() const { return isLoadedVideoNetReward; }
    /// Stores the callback run once when the next interstitial ends.
    void SetInsteCallback(std::function<void()> callback) { callbackInsteEnd = std::move(callback); }
    /// Stores the callback run once when the next rewarded video ends, with whether it was earned.
    void SetCalbackRewardEnd(std::function<void(bool)> callback) { callbackRewardEnd = std::move(callback); }

    /// The network reported a successful start; each placement holds an ad; the stored end
    /// callbacks, each cleared when it runs.
    bool isInitComplete = false;
    bool isLoadedVideoNetInste = false;
    bool isLoadedVideoNetReward = false;
    std::function<void()> callbackInsteEnd;
    std::function<void(bool)> callbackRewardEnd;

    /// The SDK's notifications (see sdk::VideoNetListener), on the main thread.
    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, const std::string& error,
                          const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, CompletionState state) override;
    void OnShowFailure(const std::string& placementId, const std::string& error, const std::string& message) override;

private:
    void EndInste();
    void EndReward(bool rewarded);

    std::unique_ptr<sdk::VideoNetSdk> sdk_;
};

}  // namespace Oskerby
