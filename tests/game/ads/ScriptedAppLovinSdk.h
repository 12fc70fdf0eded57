// An AppLovin MAX SDK the test drives by hand: it records the adapter's calls,
// holds the readiness the test sets, and keeps the adapter's event handlers so
// the test can raise the SDK's events.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/AppLovinSdk.h"

namespace adstest {

class ScriptedAppLovinSdk : public sdk::AppLovinSdk {
public:
    std::vector<std::string> calls;
    std::string sdkKey;
    bool doNotSell = false;
    bool hasUserConsent = false;
    std::function<void()> onInitialized;
    std::set<std::string> ready;  ///< unit ids with a full-screen ad ready
    bool bannerVisible = false;
    bool mrecVisible = false;
    AdViewEvents bannerEvents, mrecEvents;
    InterstitialEvents insteEvents;
    RewardedEvents rewardedEvents;

    void SetSdkKey(const std::string& key) override { sdkKey = key; }
    void SetDoNotSell(bool v) override { doNotSell = v; }
    void SetHasUserConsent(bool v) override { hasUserConsent = v; }
    void Initialize(std::function<void()> done) override {
        calls.push_back("Initialize");
        onInitialized = std::move(done);
    }
    void CreateBanner(const std::string& unit, Position) override { calls.push_back("CreateBanner " + unit); }
    void SetBannerBackgroundColor(const std::string&, float r, float g, float b, float a) override {
        backgroundAlphaSum = r + g + b + a;
    }
    void ShowBanner(const std::string&) override { bannerVisible = true; }
    void HideBanner(const std::string&) override { bannerVisible = false; }
    void SetBannerEvents(AdViewEvents e) override { bannerEvents = std::move(e); }
    void CreateMRec(const std::string& unit, Position) override { calls.push_back("CreateMRec " + unit); }
    void ShowMRec(const std::string&) override { mrecVisible = true; }
    void HideMRec(const std::string&) override { mrecVisible = false; }
    void SetMRecEvents(AdViewEvents e) override { mrecEvents = std::move(e); }
    void LoadInterstitial(const std::string& unit) override { calls.push_back("LoadInterstitial " + unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void ShowInterstitial(const std::string& unit) override {
        calls.push_back("ShowInterstitial " + unit);
        ready.erase(unit);
    }
    void SetInterstitialEvents(InterstitialEvents e) override { insteEvents = std::move(e); }
    void LoadRewardedAd(const std::string& unit) override { calls.push_back("LoadRewardedAd " + unit); }
    bool IsRewardedAdReady(const std::string& unit) const override { return ready.count(unit) > 0; }
    void ShowRewardedAd(const std::string& unit) override {
        calls.push_back("ShowRewardedAd " + unit);
        ready.erase(unit);
    }
    void SetRewardedEvents(RewardedEvents e) override { rewardedEvents = std::move(e); }

    /// Sum of the banner background's channels (0 for fully transparent black).
    float backgroundAlphaSum = -1;
    /// How many times `call` was made.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace adstest
