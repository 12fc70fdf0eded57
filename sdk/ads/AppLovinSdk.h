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
    enum class Position { BottomCenter };
    /// Loaded and load-failed events of a banner or MREC.
    struct AdViewEvents {
        std::function<void(const std::string& unitId)> loaded;
        std::function<void(const std::string& unitId, const std::string& error)> loadFailed;
    };
    struct InterstitialEvents {
        std::function<void(const std::string& unitId, const std::string& error)> displayFailed;
        std::function<void(const std::string& unitId)> hidden;
    };
    struct RewardedEvents {
        std::function<void(const std::string& unitId, const std::string& error)> displayFailed;
        std::function<void(const std::string& unitId)> hidden;
        std::function<void(const std::string& unitId)> rewardReceived;
    };

    virtual ~AppLovinSdk() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    /// Starts the SDK; `onInitialized` runs once when it is ready, never when it fails.
    virtual void Initialize(std::function<void()> onInitialized) = 0;

    /// Creates the hidden banner of `unitId`; the SDK loads it and keeps it loaded.
    virtual void CreateBanner(const std::string& unitId, Position position) = 0;
    /// Colour behind the banner, each channel 0..1.
    virtual void SetBannerBackgroundColor(const std::string& unitId, float r, float g, float b, float a) = 0;
    virtual void ShowBanner(const std::string& unitId) = 0;
    virtual void HideBanner(const std::string& unitId) = 0;
    virtual void SetBannerEvents(AdViewEvents events) = 0;
    /// Creates the hidden MREC of `unitId`; the SDK loads it and keeps it loaded.
    virtual void CreateMRec(const std::string& unitId, Position position) = 0;
    virtual void ShowMRec(const std::string& unitId) = 0;
    virtual void HideMRec(const std::string& unitId) = 0;
    virtual void SetMRecEvents(AdViewEvents events) = 0;

    virtual void LoadInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialReady(const std::string& unitId) const = 0;
    virtual void ShowInterstitial(const std::string& unitId) = 0;
    virtual void SetInterstitialEvents(InterstitialEvents events) = 0;

    virtual void LoadRewardedAd(const std::string& unitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& unitId) const = 0;
    virtual void ShowRewardedAd(const std::string& unitId) = 0;
    virtual void SetRewardedEvents(RewardedEvents events) = 0;
};

}  // namespace sdk
