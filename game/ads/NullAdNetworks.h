// No ad network connected: every load is logged and dropped, nothing is ever
// shown or ready, so every caller takes its "no advert" path.
#pragma once

#include "game/ads/AdNetworks.h"

namespace Oskerby {

class NullAdNetworks : public AdNetworks {
public:
    /// Logs that there is nothing to hide.
    void HideBanner() override;
    /// Logs and loads nothing.
    void LoadBanner() override;
    /// Always false.
    bool ShowBanner() override;
    /// Logs and loads nothing.
    void LoadRect() override;
    /// Always false.
    bool ShowRect() override;
    /// Logs and loads nothing.
    void LoadInterstitial() override;
    /// Always false; `onClosed` is dropped unrun.
    bool ShowInterstitial(std::function<void()> onClosed) override;
    /// Logs and loads nothing.
    void LoadReward() override;
    /// Always false.
    bool IsRewardReady() const override { return false; }
    /// Always false: nothing is connected that could ever have a video.
    bool ServesRewards() const override { return false; }
    /// Always false; `onEnd` is dropped unrun (the manager answers the caller).
    bool ShowReward(std::function<void(bool)> onEnd) override;
    /// Logs and loads nothing.
    void LoadOpenAd() override;
};

}  // namespace Oskerby
