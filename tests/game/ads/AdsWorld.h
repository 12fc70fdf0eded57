// One ads manager object as the game builds it: the manager and its three adapters,
// each adapter on a scripted SDK the test drives, the player data, a remote
// configuration the test can fill from a JSON text, a consent stand-in and a clock
// the test moves.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AdConsent.h"
#include "game/ads/AdsAdMob.h"
#include "game/ads/AdsAppLovin.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsVideoNet.h"
#include "game/online/WebConfig.h"
#include "game/player/Data.h"
#include "tests/game/ads/ScriptedAdMobSdk.h"
#include "tests/game/ads/ScriptedAppLovinSdk.h"
#include "tests/game/ads/ScriptedVideoNetSdk.h"

namespace adstest {

class FixedConsent : public Oskerby::AdConsent {
public:
    bool gdpr = false;
    bool canShowAds = false;
    bool personalized = false;
    bool IsGDPR() const override { return gdpr; }
    bool CanShowAds() const override { return canShowAds; }
    bool CanShowPersonalizedAds() const override { return personalized; }
};

// Answers the one configuration request with `body`.
class OneFileTransport : public game::WebTransport {
public:
    explicit OneFileTransport(std::string body) : body_(std::move(body)) {}
    game::WebRequestHandle PostForm(const std::string&, const std::string&, double) override { return {}; }
    game::WebRequestHandle GetFile(const std::string&, double) override { return {0, 1}; }
    std::optional<game::WebResponse> Poll(game::WebRequestHandle) override {
        return game::WebResponse{true, body_, {}};
    }
    void Cancel(game::WebRequestHandle) override {}

private:
    std::string body_;
};

class Runner : public engine::Component {};

struct AdsWorld {
    using Clock = std::chrono::system_clock;
    engine::PlayerPrefs prefs;
    engine::World world;
    game::Data& data = world.CreateGameObject("AppManager").AddComponent<game::Data>(prefs);
    engine::GameObject& adsObject = world.CreateGameObject("AdsManager");
    Oskerby::AdsManager& ads = adsObject.AddComponent<Oskerby::AdsManager>();
    Oskerby::AdsVideoNet& videoNet = adsObject.AddComponent<Oskerby::AdsVideoNet>();
    Oskerby::AdsAdMob& adMob = adsObject.AddComponent<Oskerby::AdsAdMob>();
    Oskerby::AdsAppLovin& appLovin = adsObject.AddComponent<Oskerby::AdsAppLovin>();
    ScriptedVideoNetSdk* videoNetSdk = nullptr;
    ScriptedAdMobSdk* adMobSdk = nullptr;
    ScriptedAppLovinSdk* appLovinSdk = nullptr;
    FixedConsent consent;
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(24 * 365 * 50);

    AdsWorld() {
        data.LoadData();
        ads.data = &data;
        ads.consent = &consent;
        ads.SetClock([this] { return now; });
        auto v = std::make_unique<ScriptedVideoNetSdk>();
        videoNetSdk = v.get();
        videoNet.SetSdk(std::move(v));
        auto m = std::make_unique<ScriptedAdMobSdk>();
        adMobSdk = m.get();
        adMob.SetSdk(std::move(m));
        auto a = std::make_unique<ScriptedAppLovinSdk>();
        appLovinSdk = a.get();
        appLovin.SetSdk(std::move(a));
        world.Tick(1.0 / 60);  // the manager starts and finds its adapters
    }

    /// Loads a remote configuration file with `json` as its body.
    void Configure(const std::string& json) {
        engine::GameObject& go = world.CreateGameObject("Config");
        auto& config = go.AddComponent<game::WebConfig>();
        config.SetSettings(game::WebRequestSettings{"https://config.test", "hd01", "tl234567"});
        config.SetTransport(std::make_unique<OneFileTransport>(json));
        bool done = false;
        go.AddComponent<Runner>().StartCoroutine(config.ConnectConfigFile([&done] { done = true; }));
        for (int i = 0; i < 5 && !done; ++i) world.Tick(1.0 / 60);
        ASSERT_TRUE(done && config.Loaded()) << json;
    }

    /// Every SDK reports a finished start.
    void StartAll() {
        ads.InitializeAdSDKs();
        if (videoNetSdk->listener) videoNetSdk->listener->OnInitializationComplete();
        if (adMobSdk->onInitialized) adMobSdk->onInitialized();
        if (appLovinSdk->onInitialized) appLovinSdk->onInitialized();
    }
};

}  // namespace adstest
