// The app-open advert of AdMob: loaded ahead (valid 4 hours), shown when the
// player comes back from the background, and not loaded again within the
// configured interval after one has opened. One per AdMob adapter, created when
// first asked for; it reaches the SDK, the clock and the configuration through
// that adapter, which outlives it.
#pragma once

#include <chrono>
#include <string>

#include "sdk/ads/AdMobSdk.h"

namespace Oskerby {

class AdsAdMob;

class AppOpenAdManager {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    /// How long a loaded app-open ad may be shown.
    static constexpr std::chrono::hours kAdValidity{4};

    explicit AppOpenAdManager(AdsAdMob& owner) : owner_(owner) {}

    /// The app-open ad unit.
    std::string AD_UNIT_ID = "ca-app-pub-4790521863071452/6184093527";

    /// An ad is held and was loaded less than 4 hours ago.
    bool IsAdAvailable() const;
    /// False when ads-free, when either app-open setting is 0, or within the interval after the
    /// last one opened.
    bool CanLoadOpenAds() const;
    /// Loads an ad unless one is loading or available and CanLoadOpenAds says no.
    void LoadAd();
    /// Shows the held ad when available and none is on screen.
    void ShowAdIfAvailable();

    /// The held ad (0: none), whether one is on screen or loading, when it was loaded, and when
    /// one last opened (earliest time: never).
    sdk::AdMobSdk::Handle appOpenAd = 0;
    bool isShowingAd = false;
    bool isLoadingAd = false;
    TimePoint loadTime{};
    TimePoint lastShownTime = TimePoint::min();

private:
    void Forget();

    AdsAdMob& owner_;
};

}  // namespace Oskerby
