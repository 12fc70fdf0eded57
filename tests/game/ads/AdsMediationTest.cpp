// The ads manager over its three adapters on scripted SDKs: which adapters start
// under which consent and flags, the rotation's persistent counters across
// requests, full-screen callbacks reaching the caller exactly once whichever
// network shows, the interval test, and the rectangle and panel geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/PanelPositionChangerForAd.h"
#include "tests/game/ads/AdsWorld.h"

namespace Oskerby {
namespace {

using adstest::AdsWorld;
using Format = sdk::AdMobSdk::Format;

struct InitCase {
    const char* name;
    bool adsFree;
    bool rewardOn;
    bool gdpr;
    bool canShowAds;
    bool starts;
};

TEST(AdsMediationInitTest, TheNetworksStartOnlyWithConsentAndAnAdKindOn) {
    // canShowAds is false in the rows without regulation that still start, so the consent answer
    // counts only where regulation applies. The two ads-free rows differ in the rewarded flag
    // alone, which is enough to decide whether anything starts.
    const std::vector<InitCase> cases = {
        {"no regulation, ads on", false, true, false, false, true},
        {"ads-free but rewarded on", true, true, false, false, true},
        {"ads-free and rewarded off", true, false, false, false, false},
        {"rewarded off, ads on", false, false, false, false, true},
        {"consent required and refused", false, true, true, false, false},
        {"consent required and given", false, true, true, true, true},
    };
    for (const InitCase& c : cases) {
        // A fresh world for each case, because the SDK call counts and the player's flags would
        // otherwise carry over. The flags and the consent answers are set before InitializeAdSDKs,
        // which depends on them.
        AdsWorld f;
        if (c.adsFree) f.data.SetAdsFree();
        f.data.SetRewardAdsOnOff(c.rewardOn);
        f.consent.gdpr = c.gdpr;
        f.consent.canShowAds = c.canShowAds;
        f.ads.InitializeAdSDKs();
        EXPECT_EQ(f.ads.IsConsent, c.starts) << c.name;
        EXPECT_EQ(f.videoNetSdk->initializeCalls, c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(f.adMobSdk->initializeCalls, c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(f.appLovinSdk->Count("Initialize"), c.starts ? 1 : 0) << c.name;
        // A manager that did not start must still answer a rewarded request with false at once, or
        // its caller would wait forever.
        if (!c.starts) {
            std::vector<bool> answers;
            EXPECT_FALSE(f.ads.ShowReward([&answers](bool r) { answers.push_back(r); })) << c.name;
            EXPECT_EQ(answers, std::vector<bool>{false}) << c.name;
            EXPECT_FALSE(f.ads.ShowBanner()) << c.name;
        }
    }
}

// Inheriting the world as well as the test base lets the test bodies name the manager, the
// adapters and the SDKs directly.
struct AdsMediationTest : ::testing::Test, AdsWorld {};

// Builds its objects by hand, because AdsWorld gives each adapter an SDK and this test needs them
// without one.
TEST(AdsMediationSdkTest, AdaptersWithoutAnSdkServeNoRewardedVideos) {
    engine::PlayerPrefs prefs;
    engine::World world;
    auto& data = world.CreateGameObject("AppManager").AddComponent<game::Data>(prefs);
    data.LoadData();
    engine::GameObject& go = world.CreateGameObject("AdsManager");
    auto& ads = go.AddComponent<AdsManager>();
    go.AddComponent<AdsVideoNet>();
    auto& adMob = go.AddComponent<AdsAdMob>();
    go.AddComponent<AdsAppLovin>();
    ads.data = &data;
    world.Tick(1.0 / 60);
    ads.InitializeAdSDKs();
    EXPECT_FALSE(ads.HasRewardNetwork()) << "no network could ever fill";
    std::vector<bool> answers;
    EXPECT_FALSE(ads.ShowReward([&answers](bool r) { answers.push_back(r); }));
    EXPECT_EQ(answers, std::vector<bool>{false});
    // One adapter with an SDK is enough, and it counts even when the SDK arrives after
    // InitializeAdSDKs has run.
    adMob.SetSdk(std::make_unique<adstest::ScriptedAdMobSdk>());
    EXPECT_TRUE(ads.HasRewardNetwork());
}

TEST_F(AdsMediationTest, AdsFreeWithRewardedOnKeepsEveryAdOffButRewardedVideos) {
    data.SetAdsFree();
    StartAll();
    ASSERT_TRUE(ads.IsConsent);
    EXPECT_TRUE(adMobSdk->views.empty()) << "no banner preloaded for an ads-free player";
    EXPECT_FALSE(adMob.appOpenAdManager().CanLoadOpenAds());
    // The banner is reported as loaded, so the refusal below comes from the ads-free state and not
    // from an empty network.
    appLovinSdk->bannerEvents.loaded("banner");
    EXPECT_FALSE(ads.ShowBanner());
    EXPECT_FALSE(appLovinSdk->bannerVisible);

    appLovinSdk->ready.insert(appLovin.appLovinRewardAdUnitID);
    EXPECT_TRUE(ads.IsRewardAdsReady());
    std::vector<bool> answers;
    EXPECT_TRUE(ads.ShowReward([&answers](bool r) { answers.push_back(r); }));
    // The reward event alone does not end the video. The hidden event follows it, and the two
    // together must give a single true.
    appLovinSdk->rewardedEvents.rewardReceived(appLovin.appLovinRewardAdUnitID);
    appLovinSdk->rewardedEvents.hidden(appLovin.appLovinRewardAdUnitID);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// Banner order 6, 7 from counter 0: AdMob's banner is still loading, so AppLovin's shows,
// and the counter is saved at 2 so the next request starts with AdMob again.
TEST_F(AdsMediationTest, BannerRotationFallsThroughAndTheCounterIsSaved) {
    Configure(R"({"adOrderBanner2": ["6,7"]})");
    StartAll();
    appLovinSdk->bannerEvents.loaded("banner");
    ASSERT_TRUE(ads.ShowBanner());
    EXPECT_TRUE(appLovinSdk->bannerVisible);
    EXPECT_EQ(data.BannerCount(), 2);
    EXPECT_EQ(prefs.GetInt("BannerCount", -1), 2) << "saved in the store";

    const auto banner = adMobSdk->ViewOf(adMob.admobUnitIDBanner);
    // ViewOf returns 0 when no view exists, and views.at(0) would then throw, so the test stops
    // here instead.
    ASSERT_NE(banner, 0);
    adMobSdk->views.at(banner).events.loaded();
    // The counter stands at 2 and the list has two entries, so 2 % 2 = 0 picks AdMob first. It
    // shows at once, and the saved +1 makes the counter 3.
    ASSERT_TRUE(ads.ShowBanner());
    EXPECT_TRUE(adMobSdk->views.at(banner).visible) << "position 0 is AdMob's";
    EXPECT_FALSE(appLovinSdk->bannerVisible) << "showing one banner takes the others down";
    EXPECT_EQ(data.BannerCount(), 3);
}

TEST_F(AdsMediationTest, CountersGrowByOnePerRequestWhenNothingShowsOrTheListIsEmpty) {
    // The word "none" yields an empty list for rewarded videos, while the other two lists hold ids
    // that cannot show here. This keeps the cost of an empty walk apart from the cost of failed
    // attempts.
    Configure(R"({"adOrderInste2": ["9"], "adOrderReward2": ["none"], "adOrderRect2": ["9,9"]})");
    StartAll();
    const auto endBefore = ads.DtInsteEndTime;
    int closed = 0;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ads.ShowInste([&closed] { ++closed; }));
    // Order 9 only and nothing loaded: each request costs the failed attempt and the saved +1.
    EXPECT_EQ(data.InsteCount(), 6);
    EXPECT_EQ(ads.DtInsteEndTime, endBefore) << "no interstitial started, no new interval";

    std::vector<bool> answers;
    // AppLovin has a video ready, so the refusal can only come from the empty list. With no
    // position to try, the request costs just the saved +1.
    appLovinSdk->ready.insert(appLovin.appLovinRewardAdUnitID);
    EXPECT_FALSE(ads.ShowReward([&answers](bool r) { answers.push_back(r); }));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "an empty list switches rewarded videos off";
    EXPECT_EQ(data.CountAdReward(), 1);

    ads.ShowRect();
    EXPECT_EQ(data.RectCount(), 3) << "two unknown ids cost two attempts, then the saved +1";

    // A late event of some earlier ad must not reach a caller that was told nothing showed.
    appLovinSdk->insteEvents.hidden(appLovin.appLovinInsteAdUnitID);
    videoNet.OnShowComplete("video", sdk::VideoNetListener::CompletionState::Completed);
    EXPECT_EQ(closed, 0);
}

TEST_F(AdsMediationTest, WhicheverNetworkShowsTheInterstitialEndsItOnceAndStartsAnInterval) {
    Configure(R"({"adOrderInste2": ["6,7,9"], "intervalSecInste": [120]})");
    StartAll();
    data.SetInsteCount(4);  // position 1: AppLovin, which has nothing; then the video network
    ads.LoadInste();
    videoNet.OnAdLoaded("video");
    int closed = 0;
    ASSERT_TRUE(ads.ShowInste([&closed] { ++closed; }));
    EXPECT_EQ(videoNetSdk->shows, std::vector<std::string>{"video"});
    // Counter 4 over three entries starts at 4 % 3 = 1. AppLovin fails and moves it to 5, position
    // 2 shows, and the saved +1 makes it 6.
    EXPECT_EQ(data.InsteCount(), 6);
    // Exact equality works because the manager reads the test's clock, which stands still until
    // `now` is moved.
    EXPECT_EQ(ads.DtInsteEndTime, now + std::chrono::seconds(120));
    videoNet.OnShowStart("video");
    videoNet.OnShowComplete("video", sdk::VideoNetListener::CompletionState::Completed);
    // The show was already completed, so this contradicting report must not run the caller's
    // callback again.
    videoNet.OnShowFailure("video", "late", "a second report");
    EXPECT_EQ(closed, 1);

    // AppLovin keeps its callbacks stored after they ran; its second event is dropped.
    data.SetInsteCount(1);
    appLovinSdk->ready.insert(appLovin.appLovinInsteAdUnitID);
    ASSERT_TRUE(ads.ShowInste([&closed] { ++closed; }));
    // A failed display also has to run the close callback, because ShowInste has already returned
    // true and the caller is waiting for the end.
    appLovinSdk->insteEvents.displayFailed(appLovin.appLovinInsteAdUnitID, "broken");
    appLovinSdk->insteEvents.hidden(appLovin.appLovinInsteAdUnitID);
    EXPECT_EQ(closed, 2);
}

TEST_F(AdsMediationTest, ARewardedVideoFailingMidShowAnswersFalseOnce) {
    Configure(R"({"adOrderReward2": ["6"]})");
    StartAll();
    ads.LoadReward();
    // Fills the oldest waiting rewarded load. A handle of 0 would mean that LoadReward had
    // requested nothing from AdMob.
    const auto ad = adMobSdk->Answer(Format::Rewarded, true);
    ASSERT_NE(ad, 0);
    std::vector<bool> answers;
    ASSERT_TRUE(ads.ShowReward([&answers](bool r) { answers.push_back(r); }));
    // Both end events are raised for the same ad. The scripted SDK ignores events of a destroyed
    // ad, so the single answer must hold whether or not the adapter destroys it on the first one.
    adMobSdk->FailedToOpen(ad);
    adMobSdk->Closed(ad);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(ads.IsRewardAdsReady()) << "the failed ad is gone";
}

TEST_F(AdsMediationTest, IntervalTestWaitsASecondAfterCreationThenTheIntervalAfterAShow) {
    ads.SetIsConsent(true);
    EXPECT_FALSE(ads.IsHitInterstitialDisplay()) << "right after creation";
    // 999 ms and then 1 ms more pin the limit: the test turns true at exactly one second, not
    // after it.
    now += std::chrono::milliseconds(999);
    EXPECT_FALSE(ads.IsHitInterstitialDisplay());
    now += std::chrono::milliseconds(1);
    EXPECT_TRUE(ads.IsHitInterstitialDisplay());

    // Starts a new interval from the present time. No configuration was loaded, so the built-in
    // length applies, and again its last second is checked on both sides.
    ads.SetInsteEndTime();
    now += std::chrono::seconds(AdsManager::kDefaultIntervalSecInste - 1);
    EXPECT_FALSE(ads.IsHitInterstitialDisplay());
    now += std::chrono::seconds(1);
    EXPECT_TRUE(ads.IsHitInterstitialDisplay());

    // The interval has run out by now, so each refusal from here on comes from the one condition
    // just changed.
    ads.SetIsConsent(false);
    EXPECT_FALSE(ads.IsHitInterstitialDisplay()) << "no consent";
    ads.SetIsConsent(true);
    data.SetAdsFree();
    EXPECT_FALSE(ads.IsHitInterstitialDisplay()) << "ads-free";
    data.UnSetAdsFree();
    // An interval of 0 switches these interstitials off; it does not mean that one is due at any
    // moment.
    Configure(R"({"intervalSecInste": [0]})");
    EXPECT_FALSE(ads.IsHitInterstitialDisplay()) << "interval 0";
}

TEST_F(AdsMediationTest, NotReadyMessageFollowsTheLanguage) {
    std::vector<std::string> shown;
    // The sink collects the texts in order, so one comparison covers both languages and shows that
    // each call gives one message.
    ads.SetMessageSink([&shown](const std::string& text) { shown.push_back(text); });
    ads.ShowNotReadyVideoMessage();
    ads.isJapanese = true;
    ads.ShowNotReadyVideoMessage();
    EXPECT_EQ(shown, (std::vector<std::string>{"Videos are out of stock. Please wait for a while and try again.",
                                               "動画が在庫切れです。 しばらく待ってから もう一度お試しください。"}));
}

TEST(AdsGeometryTest, RectangleFromScreenCornersInPixelsAndDensityUnits) {
    // 900 x 750 pixels whose top-left is 60 px from the left and 300 px below the top of a
    // 1920 px screen; at 480 dpi (scale 3) that is 300 x 250 units.
    const std::array<engine::Vec2, 4> corners{engine::Vec2{60, 870}, engine::Vec2{960, 870}, engine::Vec2{960, 1620},
                                              engine::Vec2{60, 1620}};
    // The corners count y upwards from the bottom of the screen, while the result counts down from
    // the top: 1920 - 1620 = 300. Width is 960 - 60 = 900 and height 1620 - 870 = 750.
    const AdRect px = AdsManager::GetRectAdsSizeAndPos(corners, 1920, false, 3, 0);
    EXPECT_FLOAT_EQ(px.x, 60);
    EXPECT_FLOAT_EQ(px.y, 300);
    EXPECT_FLOAT_EQ(px.width, 900);
    EXPECT_FLOAT_EQ(px.height, 750);
    // In density units each pixel value is divided by the scale 3, position as well as size: 60 /
    // 3 = 20 and 900 / 3 = 300.
    const AdRect dp = AdsManager::GetRectAdsSizeAndPos(corners, 1920, true, 3, 0);
    EXPECT_FLOAT_EQ(dp.x, 20);
    EXPECT_FLOAT_EQ(dp.y, 100);
    EXPECT_FLOAT_EQ(dp.width, 300);
    EXPECT_FLOAT_EQ(dp.height, 250);

    // An unknown density falls back to the given scale, then to pixels; never infinities.
    struct Fallback {
        // `width` is the expected result: 900 / 2 = 450 where the fallback scale is usable, and
        // the plain 900 pixels where neither scale is.
        float scale, fallback, width;
    };
    for (const Fallback& f :
         {Fallback{0, 2, 450}, Fallback{-1, 2, 450}, Fallback{NAN, 0, 900}, Fallback{INFINITY, NAN, 900}}) {
        const AdRect r = AdsManager::GetRectAdsSizeAndPos(corners, 1920, true, f.scale, f.fallback);
        EXPECT_FLOAT_EQ(r.width, f.width) << f.scale << " " << f.fallback;
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && r.height > 0);
    }
}

TEST(AdsGeometryTest, PanelMovesOnlyOnNarrowScreensTallerThanNineBySixteen) {
    PanelPositionChangerForAd panel;
    const engine::Vec2 at{10, -200};
    EXPECT_EQ(panel.ShiftedPosition(at, 720, 1280), at) << "rate 1";
    // At 720 px wide, a 9:16 screen is 1280 px tall, so the rate is 1280 / 1600 = 0.8 and y
    // becomes -200 * 0.8 = -160. x is left alone.
    const engine::Vec2 tall = panel.ShiftedPosition(at, 720, 1600);
    EXPECT_FLOAT_EQ(tall.x, 10);
    EXPECT_FLOAT_EQ(tall.y, -160) << "0.8 of its value";
    // This screen is also taller than 9:16, so it is the width of 760 that keeps the panel in
    // place.
    EXPECT_EQ(panel.ShiftedPosition(at, 760, 2000), at) << "760 px wide or wider";
    EXPECT_EQ(panel.ShiftedPosition(at, 1080, 1920), at);
}

}  // namespace
}  // namespace Oskerby
