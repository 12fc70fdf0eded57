// What the AppLovin MAX adapter needs from its SDK: key, privacy flags, start-up,
// one banner and one MREC per unit id at a fixed place (the SDK keeps them loaded
// once created), and interstitial and rewarded ads by unit id with their events.
// Every callback runs on the engine's main thread.
#pragma once

#include <functional>
#include <string>

namespace sdk {

class AppLovinSdk {
public:
    /// Where a banner or MREC sits.
    enum class Position { BottomCenter };
    /// Loaded and load-failed events of a banner or MREC.
    struct AdViewEvents {
        std::function<void(const std::string& unitId)> loaded;
        std::function<void(const std::string& unitId, const std::string& error)> loadFailed;
    };
    /// Events of the interstitials.
    struct InterstitialEvents {
        std::function<void(const std::string& unitId, const std::string& error)> displayFailed;
        std::function<void(const std::string& unitId)> hidden;
    };
    /// Events of the rewarded ads.
    struct RewardedEvents {
        std::function<void(const std::string& unitId, const std::string& error)> displayFailed;
        std::function<void(const std::string& unitId)> hidden;
        std::function<void(const std::string& unitId)> rewardReceived;
    };

    virtual ~AppLovinSdk() = default;

    /// The account's SDK key, before Initialize.
    virtual void SetSdkKey(const std::string& key) = 0;
    /// The do-not-sell privacy flag, before Initialize.
    virtual void SetDoNotSell(bool doNotSell) = 0;
    /// The has-user-consent privacy flag, before Initialize.
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Starts the SDK; `onInitialized` runs once when it is ready, never when it fails.
    virtual void Initialize(std::function<void()> onInitialized) = 0;

    /// Creates the hidden banner of `unitId`; the SDK loads it and keeps it loaded.
    virtual void CreateBanner(const std::string& unitId, Position position) = 0;
    /// Colour behind the banner, each channel 0..1.
    virtual void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) = 0;
    /// Shows or hides the banner of a unit id.
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    /// Replaces the handlers of every banner's events.
    virtual void SetBannerEvents(AdViewEvents events) = 0;
    /// Creates the hidden MREC of `unitId`; the SDK loads it and keeps it loaded.
    virtual void CreateMRec(const std::string& unitId, Position position) = 0;
    /// Shows or hides the MREC of a unit id.
    virtual void ShowMRec(const std::string& unitId) = 0;
    virtual void HideMRec(const std::string& unitId) = 0;
    /// Replaces the handlers of every MREC's events.
    virtual void SetMRecEvents(AdViewEvents events) = 0;

    /// Loads, tests and shows the interstitial of a unit id.
    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;
    /// Replaces the handlers of the interstitials' events.
    virtual void SetInterstitialEvents(InterstitialEvents events) = 0;

    /// Loads, tests and shows the rewarded ad of a unit id.
    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    virtual void ShowRewardedAd(const std::string& unitId) = 0;
    /// Replaces the handlers of the rewarded ads' events.
    virtual void SetRewardedEvents(RewardedEvents events) = 0;
};

}  // namespace sdk
