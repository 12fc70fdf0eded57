// The one mediation manager between the game and the ad networks. Until the
// networks are connected it has no network at all: nothing loads, no interstitial
// or video is ever shown, and every caller takes its "not available" path.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Oskerby {

class AdsManager : public engine::Component {
public:
    /// The manager, or nullptr when none exists.
    static AdsManager* Instance();

    /// Hides banner and rectangle adverts.
    void HideBanner();
    void LoadInste();
    void ShowRect();
    void LoadRect();
    void LoadOpenAd();
    void LoadReward();
    /// True when this play count is due a game-end interstitial.
    bool IsHitGameEndInterstitialDisplay() const;
    /// True when an interstitial is being shown; `onClosed` then runs when it closes.
    /// False: nothing is shown and `onClosed` never runs.
    bool ShowInste(std::function<void()> onClosed);
    /// True when a rewarded video is loaded and may be shown.
    bool IsReadyReward() const;
};

}  // namespace Oskerby
