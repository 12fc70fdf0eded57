// No ad network connected: every load is logged and dropped, nothing is ever
// shown or ready, so every caller takes its "no advert" path.
#pragma once

#include "game/ads/AdNetworks.h"

namespace Oskerby {

class NullAdNetworks : public AdNetworks {
public:
    void HideBanner() override;
    void LoadRect() override;
    /// Always false.
    bool ShowRect() override;
    void LoadInterstitial() override;
    /// Always false; `onClosed` is dropped unrun.
    bool ShowInterstitial(std::function<void()> onClosed) override;
    void LoadReward() override;
    /// Always false.
    bool IsRewardReady() const override { return false; }
    void LoadOpenAd() override;
};

}  // namespace Oskerby
