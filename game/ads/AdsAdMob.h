// The adapter between the ads manager and the AdMob SDK (network id 6). It serves
// all four kinds: an anchored adaptive banner at the bottom, a rectangle banner
// view over the area the manager marks, an interstitial and a rewarded video,
// each loaded ahead and kept hidden or unshown until the manager asks. A banner or
// rectangle stays loaded across hides until it has recorded an impression, and is
// replaced the next time it is hidden after that. It also hears the application
// going to the background and back, and shows the app-open ad (AppOpenAdManager)
// after a long enough absence. It owns its SDK, so no event arrives after the
// adapter is gone; without one, or before the SDK has started, every operation
// does nothing or returns false.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/AppOpenAdManager.h"
#include "sdk/ads/AdMobSdk.h"

namespace Oskerby {

class AdsManager;

class AdsAdMob : public engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    AdsAdMob();
    ~AdsAdMob() override;

    /// Ad unit ids of the banner, rectangle, interstitial and rewarded ad.
    std::string admobUnitIDBanner = "ca-app-pub-4790521863071452/3018457296";
    std::string admobUnitIDRect = "ca-app-pub-4790521863071452/8820635417";
    std::string admobUnitIDInste = "ca-app-pub-4790521863071452/5273948160";
    std::string admobUnitIDReward = "ca-app-pub-4790521863071452/1946302785";
    /// Device hashes that get test adverts.
    std::vector<std::string> testDeviceIds = {"3F2A9C1E7B5D40A8E6C2F19B7D3A5E01", "A07E5C3B9D1F42E8B6A0C4D2E9F17B35",
                                              "5D9B1E7A3C0F48D2A6E4B8C1F5D3A907", "E8C4A2F6B0D94E1A7C3B5F9D2E6A8C10",
                                              "1B7D3F5A9E2C46B0D8F4A6C2E0B9D5F3"};

    /// Plugs in the SDK (owned) and listens to its application state notices; nullptr leaves the
    /// adapter inert.
    void SetSdk(std::unique_ptr<sdk::AdMobSdk> sdk);
    /// The SDK, or nullptr.
    sdk::AdMobSdk* sdkOrNull() const { return sdk_.get(); }

    /// Starts the SDK; does nothing once it has reported that it started.
    void InitializeAdMobAds();
    /// Prepares a hidden adaptive banner at the bottom, unless one is loading or loaded and unseen.
    void LoadAdMobBanner();
    /// Shows the loaded banner; false when none is loaded.
    bool ShowAdMobBanner();
    /// Prepares a hidden rectangle over the manager's marked area; nothing while no area is laid out.
    void LoadAdMobRect();
    /// Shows the loaded rectangle; false when none is loaded.
    bool ShowAdMobRect();
    /// Hides banner and rectangle, reloading one that has been seen.
    void HideAdMobAds();
    /// Loads an interstitial unless one that can be shown is held.
    void LoadAdMobInste();
    /// Shows the held interstitial; false when none can be shown.
    bool ShowAdMobInste();
    /// Loads a rewarded ad unless one that can be shown is held.
    void LoadAdMobReward();
    /// Shows the held rewarded ad; its callback gets true only when the reward came before the close.
    bool ShowAdMobReward();
    /// A rewarded ad is held and the SDK says it can be shown.
    bool IsAdMobRewardAdsReady() const;
    /// Stores the callback run once when the interstitial ends.
    void SetInsteCallback(std::function<void()> callback) { callbackInsteEnd = std::move(callback); }
    /// Stores the callback run once when the rewarded ad ends.
    void SetCalbackRewardEnd(std::function<void(bool)> callback) { callbackRewardEnd = std::move(callback); }
    /// Loads the app-open ad once the SDK has started.
    void LoadAdMobOpenAd();
    /// A new request with the one keyword "game".
    static sdk::AdMobSdk::Request GetAdMobAdRequest() { return {{"game"}}; }
    /// The app-open ad manager, created on first use.
    AppOpenAdManager& appOpenAdManager();
    /// Background: notes the time. Foreground: shows the app-open ad after a long enough absence.
    void OnAppStateChanged(sdk::AdMobSdk::AppState state);

    /// The ads manager on this object, or nullptr.
    AdsManager* manager() const;
    /// The manager's clock (the system clock without a manager).
    TimePoint Now() const;
    /// True when the player has bought the ads-free option.
    bool IsAdsFree() const;

    /// The SDK reported its start; then per banner view and full-screen ad its handle (0: none)
    /// and flags; when the application last went to the background (earliest time: not yet).
    bool inisializedAdMob = false;
    sdk::AdMobSdk::Handle admobBannerViewBanner = 0;
    bool isLoadedAdmobBanner = false;
    bool isLoadingAdMobBanner = false;
    bool isShownAdMobBanner = false;
    sdk::AdMobSdk::Handle admobBannerViewRect = 0;
    bool isLoadedAdmobRect = false;
    bool isLoadingAdMobRect = false;
    bool isShownAdMobRect = false;
    sdk::AdMobSdk::Handle admobInste = 0;
    bool isAdMobInsteOpened = false;
    std::function<void()> callbackInsteEnd;
    sdk::AdMobSdk::Handle admobReward = 0;
    bool isAdMobRewardOpened = false;
    bool isSuccessAdMobReward = false;
    std::function<void(bool)> callbackRewardEnd;
    TimePoint sleepingTime = TimePoint::min();

protected:
    void OnDestroy() override;

private:
    // The flags and view of the banner or the rectangle, so both share one load and hide rule.
    struct View {
        sdk::AdMobSdk::Handle& handle;
        bool& loaded;
        bool& loading;
        bool& shown;
    };
    View BannerView() { return {admobBannerViewBanner, isLoadedAdmobBanner, isLoadingAdMobBanner, isShownAdMobBanner}; }
    View RectView() { return {admobBannerViewRect, isLoadedAdmobRect, isLoadingAdMobRect, isShownAdMobRect}; }
    /// Steps shared by both loads; false when the load must stop here.
    bool PrepareViewLoad(View view);
    void LoadView(View view, const std::string& unitId, sdk::AdMobSdk::Size size, sdk::AdMobSdk::Position position);
    void DestroyView(View view);
    void HideView(View view, void (AdsAdMob::*reload)());
    void DestroyAdMobInste();
    void DestroyAdMobReward();
    void EndInste();
    void EndReward(bool rewarded);

    std::unique_ptr<sdk::AdMobSdk> sdk_;
    std::unique_ptr<AppOpenAdManager> appOpen_;
};

}  // namespace Oskerby
