// Each adapter's state machine against its scripted SDK: start-up and consent,
// fills, no fill, late fills, failures while showing (the waiting callback runs
// exactly once), the AdMob banner's keep-until-seen rule, and the app-open ad's
// absence and interval rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "tests/game/ads/AdsWorld.h"

namespace Oskerby {
namespace {

using adstest::AdsWorld;
using Format = sdk::AdMobSdk::Format;
using State = sdk::VideoNetListener::CompletionState;
using AppState = sdk::AdMobSdk::AppState;

// Drives the adapters against fake SDKs: a test calls an adapter, then plays the SDK's part by
// hand, calling the listener or firing an event, and checks the requests and callbacks that
// result. Nothing is answered until the test does so, which lets it hold a load in flight, send an
// event twice or send it late. Each test gets its own AdsWorld, with its own adapters, SDK
// records, consent and clock, and time moves when a test adds to now.
struct AdaptersTest : ::testing::Test, AdsWorld {};

// ---- the video network

TEST(VideoNetConsentTest, ConsentMetadataIsFalseOnlyInsideTheRegionWithoutPersonalisedAds) {
    struct Case {
        bool gdpr, personalized;
        const char* consent;
    };
    // The full table of both flags: consent is refused in one of four cases, inside the region
    // with personalised ads declined. Outside it the player's choice makes no difference.
    for (const Case& c : {Case{false, false, "true"}, Case{false, true, "true"}, Case{true, false, "false"},
                          Case{true, true, "true"}}) {
        // A new world for each row, because a started adapter and its call count would otherwise
        // carry over. The flags are set before the start, which is when they are passed to the
        // SDK.
        AdsWorld w;
        w.consent.gdpr = c.gdpr;
        w.consent.personalized = c.personalized;
        w.videoNet.InitializeAds();
        EXPECT_EQ(w.videoNetSdk->metadata["gdpr.consent"], c.consent) << c.gdpr << c.personalized;
        EXPECT_EQ(w.videoNetSdk->initializeCalls, 1);
    }
}

TEST_F(AdaptersTest, VideoNetStartsAgainUntilAStartCompletes) {
    videoNet.InitializeAds();
    videoNet.LoadVideoNetReward();
    EXPECT_TRUE(videoNetSdk->loads.empty()) << "nothing loads before the network has started";
    // A failed start must leave the adapter able to try again, so the next call brings the count
    // to 2; after a completed one the count stays there.
    videoNet.OnInitializationFailed("E1", "offline");
    videoNet.InitializeAds();
    EXPECT_EQ(videoNetSdk->initializeCalls, 2);
    videoNet.OnInitializationComplete();
    videoNet.InitializeAds();
    EXPECT_EQ(videoNetSdk->initializeCalls, 2) << "a completed start is not repeated";
}

TEST_F(AdaptersTest, VideoNetRewardEndsOncePerShowAndMustBeLoadedAgain) {
    videoNet.InitializeAds();
    videoNet.OnInitializationComplete();
    std::vector<bool> answers;
    // A refused show returns false and must leave this callback uncalled: the caller learns of the
    // refusal from the return value alone.
    videoNet.SetInsteCallback([&answers] { answers.push_back(false); });
    EXPECT_FALSE(videoNet.ShowVideoNetInste()) << "before any load";
    EXPECT_TRUE(answers.empty());

    struct Case {
        State state;
        bool earned;
    };
    // Only a completed video earns the reward; an unknown ending counts as not earned.
    for (const Case& c : {Case{State::Completed, true}, Case{State::Skipped, false}, Case{State::Unknown, false}}) {
        answers.clear();
        videoNet.LoadVideoNetReward();
        videoNet.LoadVideoNetReward();
        EXPECT_EQ(videoNetSdk->loads.back(), "rewardedVideo");
        videoNet.OnAdLoaded("rewardedVideo");
        // Counted after the load event, so the request that follows is judged against a placement
        // that is already loaded.
        const size_t loads = videoNetSdk->loads.size();
        videoNet.LoadVideoNetReward();
        EXPECT_EQ(videoNetSdk->loads.size(), loads) << "a loaded placement is not loaded again";
        videoNet.SetCalbackRewardEnd([&answers](bool r) { answers.push_back(r); });
        ASSERT_TRUE(videoNet.ShowVideoNetReward());
        videoNet.OnShowStart("rewardedVideo");
        // Readiness goes at the start of the show, not at its end, so a second show cannot be
        // asked for while the first is running.
        EXPECT_FALSE(videoNet.IsVideoNetRewardAdsReady()) << "used up when the show starts";
        videoNet.OnShowComplete("rewardedVideo", c.state);
        // A repeated ending, always with Completed: in the skipped and unknown rows a second
        // callback would add a true after the false.
        videoNet.OnShowComplete("rewardedVideo", State::Completed);
        EXPECT_EQ(answers, std::vector<bool>{c.earned});
        EXPECT_FALSE(videoNet.ShowVideoNetReward()) << "must be loaded again";
    }
}

TEST_F(AdaptersTest, VideoNetShowFailureRunsTheWaitingCallbackOnce) {
    videoNet.OnInitializationComplete();
    // Load events alone make both placements showable; the adapter takes the SDK's word without a
    // request from this test.
    videoNet.OnAdLoaded("video");
    videoNet.OnAdLoaded("rewardedVideo");
    int closed = 0;
    std::vector<bool> answers;
    videoNet.SetInsteCallback([&closed] { ++closed; });
    videoNet.SetCalbackRewardEnd([&answers](bool r) { answers.push_back(r); });
    ASSERT_TRUE(videoNet.ShowVideoNetInste());
    videoNet.OnShowFailure("video", "E", "gone");
    videoNet.OnShowFailure("video", "E", "gone");
    ASSERT_TRUE(videoNet.ShowVideoNetReward());
    videoNet.OnShowFailure("rewardedVideo", "E", "gone");
    // A completion that arrives after the failure must neither run the callback again nor turn the
    // answer into an earned reward.
    videoNet.OnShowComplete("rewardedVideo", State::Completed);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(answers, std::vector<bool>{false});

    // A failed load leaves nothing to show, just as the used-up placement did.
    videoNet.OnAdFailedToLoad("video", "NO_FILL", "none");
    EXPECT_FALSE(videoNet.ShowVideoNetInste());
}

// ---- AppLovin MAX

TEST(AppLovinConsentTest, HasUserConsentIsImpliedOutsideTheRegion) {
    struct Case {
        bool gdpr, personalized, consent;
    };
    // As with the video network, the one refusal is inside the region without personalised ads,
    // but here it reaches the SDK as a flag. The do-not-sell flag is set in each row, whatever the
    // consent.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        AdsWorld w;
        w.consent.gdpr = c.gdpr;
        w.consent.personalized = c.personalized;
        w.appLovin.InitializeAds();
        EXPECT_EQ(w.appLovinSdk->hasUserConsent, c.consent) << c.gdpr << c.personalized;
        EXPECT_TRUE(w.appLovinSdk->doNotSell);
        EXPECT_EQ(w.appLovinSdk->sdkKey.size(), 86u);
    }
}

TEST_F(AdaptersTest, AppLovinStartsOnceAndIsInertUntilReady) {
    appLovin.InitializeAds();
    appLovin.InitializeAds();
    EXPECT_EQ(appLovinSdk->Count("Initialize"), 1) << "a second call while starting does nothing";
    // The SDK itself already reports the ad as ready, so the refusals below can come only from the
    // adapter's own knowledge that the start has not been answered.
    appLovinSdk->ready.insert(appLovin.appLovinRewardAdUnitID);
    EXPECT_FALSE(appLovin.IsAppLovinRewardAdsReady());
    EXPECT_FALSE(appLovin.PlayAppLovinRewardVideo());
    appLovin.RequestAppLovinInterstitial();
    EXPECT_EQ(appLovinSdk->Count("LoadInterstitial " + appLovin.appLovinInsteAdUnitID), 0);

    // The answer to the start sets everything going: banner and MREC are created and the first
    // rewarded ad is requested without a further call.
    appLovinSdk->onInitialized();
    EXPECT_EQ(appLovinSdk->Count("CreateBanner " + appLovin.appLovinBannerAdUnitId), 1);
    EXPECT_EQ(appLovinSdk->Count("CreateMRec " + appLovin.appLovinMRECUnitID), 1);
    EXPECT_EQ(appLovinSdk->backgroundAlphaSum, 0) << "fully transparent behind the banner";
    EXPECT_EQ(appLovinSdk->Count("LoadRewardedAd " + appLovin.appLovinRewardAdUnitID), 1) << "the first one at once";
    appLovin.InitializeAds();
    EXPECT_EQ(appLovinSdk->Count("Initialize"), 1);
}

TEST_F(AdaptersTest, AppLovinBannerAndMrecFollowTheirLastLoadEvent) {
    appLovin.InitializeAds();
    appLovinSdk->onInitialized();
    EXPECT_FALSE(appLovin.ShowAppLovinMREC());
    appLovinSdk->mrecEvents.loaded("mrec");
    EXPECT_TRUE(appLovin.ShowAppLovinMREC());
    EXPECT_TRUE(appLovinSdk->mrecVisible);
    appLovin.HideAppLovinMREC();
    EXPECT_FALSE(appLovinSdk->mrecVisible);
    // The failure arrives after a successful load and while the MREC is hidden, and it still takes
    // back the right to show it.
    appLovinSdk->mrecEvents.loadFailed("mrec", "no fill");
    EXPECT_FALSE(appLovin.ShowAppLovinMREC());
    appLovinSdk->bannerEvents.loaded("banner");
    appLovinSdk->bannerEvents.loadFailed("banner", "no fill");
    EXPECT_FALSE(appLovin.ShowAppLovinBanner());
}

TEST_F(AdaptersTest, AppLovinRewardReportsWhetherEarnedAndRequestsTheNextAtOnce) {
    appLovin.InitializeAds();
    appLovinSdk->onInitialized();
    const std::string unit = appLovin.appLovinRewardAdUnitID;
    std::vector<bool> answers;
    // Set once for all three rows, so the adapter has to keep this callback after running it.
    appLovin.SetCalbackRewardEnd([&answers](bool r) { answers.push_back(r); });
    struct Case {
        const char* name;
        bool reward;
        bool displayFails;
        bool answer;
    };
    // The start already made one request, so counting begins there. Each row raises the expected
    // number by exactly one, whichever way the show ends.
    int requests = appLovinSdk->Count("LoadRewardedAd " + unit);
    for (const Case& c : {Case{"closed after the reward", true, false, true}, Case{"closed early", false, false, false},
                          Case{"display failed", false, true, false}}) {
        answers.clear();
        appLovinSdk->ready.insert(unit);
        ASSERT_TRUE(appLovin.PlayAppLovinRewardVideo()) << c.name;
        // Receiving the reward only records it; the answer is given when the ad is hidden. The
        // next row expects false, so the record must be cleared between shows.
        if (c.reward) appLovinSdk->rewardedEvents.rewardReceived(unit);
        if (c.displayFails) {
            appLovinSdk->rewardedEvents.displayFailed(unit, "broken");
        } else {
            appLovinSdk->rewardedEvents.hidden(unit);
        }
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.name;
        EXPECT_EQ(appLovinSdk->Count("LoadRewardedAd " + unit), ++requests) << c.name;
    }
}

// ---- AdMob

TEST_F(AdaptersTest, AdMobStartsOnceThenPreloadsTheBanner) {
    adMob.LoadAdMobBanner();
    EXPECT_TRUE(adMobSdk->views.empty()) << "nothing before the SDK has started";
    adMob.InitializeAdMobAds();
    // Unlike AppLovin, a second call before the answer goes through to the SDK; it is the answer
    // that stops further starts.
    adMob.InitializeAdMobAds();
    EXPECT_EQ(adMobSdk->initializeCalls, 2) << "a call before the answer starts it again";
    EXPECT_TRUE(adMobSdk->mainThreadAsked);
    // The banner is created by this answer, not by the load requested earlier, which was dropped.
    adMobSdk->onInitialized();
    EXPECT_EQ(adMobSdk->testDevices.size(), 5u);
    const auto banner = adMobSdk->ViewOf(adMob.admobUnitIDBanner);
    ASSERT_NE(banner, 0);
    EXPECT_TRUE(adMobSdk->views.at(banner).position.bottom);
    EXPECT_EQ(adMobSdk->views.at(banner).size.width, 360);
    EXPECT_FALSE(adMobSdk->views.at(banner).visible) << "hidden until shown";
    EXPECT_EQ(adMobSdk->viewRequests.back().keywords, std::vector<std::string>{"game"});
    adMob.InitializeAdMobAds();
    EXPECT_EQ(adMobSdk->initializeCalls, 2);
}

TEST_F(AdaptersTest, AdMobBannerStaysUntilSeenAndIsReplacedOnTheNextHideAfterThat) {
    adMob.InitializeAdMobAds();
    adMobSdk->onInitialized();
    const auto first = adMobSdk->ViewOf(adMob.admobUnitIDBanner);
    EXPECT_FALSE(adMob.ShowAdMobBanner()) << "still loading";
    adMob.LoadAdMobBanner();
    EXPECT_EQ(adMobSdk->views.size(), 1u) << "no second load while one is in flight";
    adMobSdk->views.at(first).events.loaded();
    // Three rounds of show, hide and load with no impression: the view must be reused, so its load
    // count stays at 1 and none is destroyed.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(adMob.ShowAdMobBanner());
        adMob.HideAdMobAds();
        adMob.LoadAdMobBanner();
    }
    EXPECT_EQ(adMobSdk->views.at(first).loads, 1) << "not seen yet: kept without a new request";
    EXPECT_EQ(adMobSdk->destroyedViews, 0);

    ASSERT_TRUE(adMob.ShowAdMobBanner());
    // The impression alone changes nothing on screen. The hide that follows destroys the view and
    // asks for a new one by itself, since no load is called before the second view is looked up.
    adMobSdk->views.at(first).events.impression();
    adMob.HideAdMobAds();
    EXPECT_EQ(adMobSdk->views.count(first), 0u) << "seen: destroyed on the next hide";
    const auto second = adMobSdk->ViewOf(adMob.admobUnitIDBanner);
    ASSERT_NE(second, 0);
    EXPECT_FALSE(adMob.ShowAdMobBanner()) << "the fresh one is loading";

    // A failure must clear the loading flag as well as the view; with the flag left set, later
    // loads would be taken for duplicates and ignored.
    adMobSdk->views.at(second).events.loadFailed("no fill");
    EXPECT_EQ(adMobSdk->views.count(second), 0u) << "a failed view is destroyed";
    EXPECT_FALSE(adMob.isLoadingAdMobBanner);
    adMob.LoadAdMobBanner();
    EXPECT_NE(adMobSdk->ViewOf(adMob.admobUnitIDBanner), 0) << "and can be loaded again";
}

TEST_F(AdaptersTest, AdMobRectangleGoesOverTheMarkedAreaOrNotAtAll) {
    adMob.InitializeAdMobAds();
    adMobSdk->onInitialized();
    adMob.LoadAdMobRect();
    EXPECT_EQ(adMobSdk->ViewOf(adMob.admobUnitIDRect), 0) << "no marked area: a view of no size would never fill";

    auto& ui = world.AddSystem<engine::UISystem>(world, 1080, 1920);
    // Reference resolution equal to the screen: one canvas unit per pixel.
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", {1080, 1920}, 0.5f);
    engine::GameObject& area = engine::CreateUiObject(world, "RectArea", canvas, {0.5f, 0.5f}, {0, 0}, {900, 750});
    auto& rt = *area.GetComponent<engine::RectTransform>();
    // The area's place on the screen is worked out by layout, so this must run before the load
    // reads it.
    ui.UpdateLayout();
    ads.rectAdsScaler = &rt;
    // Sizes and positions go to the SDK divided by the density: 900 x 750 pixels become 300 x 250.
    ads.screenDensityScale = 3;
    adMob.LoadAdMobRect();
    const auto view = adMobSdk->ViewOf(adMob.admobUnitIDRect);
    ASSERT_NE(view, 0);
    const auto& v = adMobSdk->views.at(view);
    EXPECT_EQ(v.size.width, 300);
    EXPECT_EQ(v.size.height, 250);
    EXPECT_FALSE(v.position.bottom);
    EXPECT_EQ(v.position.x, 30);   // (1080 - 900) / 2 / 3
    EXPECT_EQ(v.position.y, 195);  // (1920 - 750) / 2 / 3
}

TEST_F(AdaptersTest, AdMobFullScreenAdsEndOnceWhetherClosedOrFailing) {
    adMob.InitializeAdMobAds();
    adMobSdk->onInitialized();
    int closed = 0;
    adMob.LoadAdMobInste();
    EXPECT_FALSE(adMob.ShowAdMobInste()) << "still loading";
    // No fill also ends the load in flight, so the next load call is free to send a request.
    adMobSdk->Answer(Format::Interstitial, false);
    EXPECT_FALSE(adMob.ShowAdMobInste()) << "no fill keeps nothing";
    adMob.LoadAdMobInste();
    const auto inste = adMobSdk->Answer(Format::Interstitial, true);
    adMob.LoadAdMobInste();
    EXPECT_EQ(adMobSdk->Pending(Format::Interstitial), 0) << "one that can be shown is kept";
    adMob.SetInsteCallback([&closed] { ++closed; });
    ASSERT_TRUE(adMob.ShowAdMobInste());
    // From opening until closing the ad is still held but cannot be shown a second time.
    adMobSdk->Opened(inste);
    EXPECT_FALSE(adMob.ShowAdMobInste()) << "already opened";
    // A failure and a close for the same ad: the first ends the show and runs the callback, the
    // second must find nothing waiting. The held ad is then 0, meaning none.
    adMobSdk->FailedToOpen(inste);
    adMobSdk->Closed(inste);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(adMob.admobInste, 0);

    struct Case {
        const char* name;
        bool reward, fails, answer;
    };
    for (const Case& c :
         {Case{"closed after the reward", true, false, true}, Case{"closed before the reward", false, false, false},
          Case{"failed to open", false, true, false}}) {
        std::vector<bool> answers;
        // Every row loads its own ad, because this adapter does not request the next one after a
        // show, as the AppLovin one does.
        adMob.LoadAdMobReward();
        const auto ad = adMobSdk->Answer(Format::Rewarded, true);
        ASSERT_TRUE(adMob.IsAdMobRewardAdsReady()) << c.name;
        // Set again in each row because answers belongs to the row: the lambda holds a reference
        // to it, which must not be used once the row is over.
        adMob.SetCalbackRewardEnd([&answers](bool r) { answers.push_back(r); });
        ASSERT_TRUE(adMob.ShowAdMobReward()) << c.name;
        if (c.fails) {
            adMobSdk->FailedToOpen(ad);
        } else {
            adMobSdk->Opened(ad);
            // The reward comes before the close, and the close gives the answer: true if a reward
            // was received by then, false if not.
            if (c.reward) adMobSdk->Reward(ad);
            adMobSdk->Closed(ad);
        }
        EXPECT_EQ(answers, std::vector<bool>{c.answer}) << c.name;
        EXPECT_FALSE(adMob.IsAdMobRewardAdsReady()) << c.name << ": no reload by itself";
    }
}

TEST_F(AdaptersTest, AppOpenAdShowsAfterALongEnoughAbsenceAndNotAgainWithinTheInterval) {
    adMob.InitializeAdMobAds();
    adMobSdk->onInitialized();
    AppOpenAdManager& open = adMob.appOpenAdManager();
    adMob.LoadAdMobOpenAd();
    ASSERT_EQ(adMobSdk->Pending(Format::AppOpen), 1);
    EXPECT_TRUE(adMobSdk->pending.back().request.keywords.empty()) << "the app-open request has no keywords";
    adMob.LoadAdMobOpenAd();
    EXPECT_EQ(adMobSdk->Pending(Format::AppOpen), 1) << "one load at a time";
    const auto ad = adMobSdk->Answer(Format::AppOpen, true);
    ASSERT_TRUE(open.IsAdAvailable());

    // A foreground notice with no background one before it counts as a long absence.
    adMobSdk->appState(AppState::Foreground);
    EXPECT_EQ(adMobSdk->ads.at(ad).shows, 1);
    adMobSdk->Opened(ad);
    EXPECT_TRUE(open.isShowingAd);
    adMobSdk->appState(AppState::Background);
    // Six minutes is past the five-minute absence limit, so the ad on screen is the one thing that
    // can hold back a second show.
    now += std::chrono::minutes(6);
    adMobSdk->appState(AppState::Foreground);
    EXPECT_EQ(adMobSdk->ads.at(ad).shows, 1) << "never over the one on screen";
    // Closing uses the ad up and does not request another; the load below has to be called.
    adMobSdk->Closed(ad);
    EXPECT_FALSE(open.isShowingAd);
    EXPECT_FALSE(open.IsAdAvailable());

    adMob.LoadAdMobOpenAd();
    EXPECT_EQ(adMobSdk->Pending(Format::AppOpen), 0) << "6 minutes after one opened: within the 15";
    // 6 + 9 makes exactly 15 minutes since the first ad opened, and the limit itself is already
    // enough. The interval runs from the opening, not from the close or the load.
    now += std::chrono::minutes(9);
    adMob.LoadAdMobOpenAd();
    ASSERT_EQ(adMobSdk->Pending(Format::AppOpen), 1) << "15 minutes after";
    const auto next = adMobSdk->Answer(Format::AppOpen, true);

    adMobSdk->appState(AppState::Background);
    now += std::chrono::minutes(4) + std::chrono::seconds(59);
    adMobSdk->appState(AppState::Foreground);
    EXPECT_EQ(adMobSdk->ads.at(next).shows, 0) << "4:59 away is too short";
    // A new background notice starts a new absence, and exactly five minutes counts as long
    // enough.
    adMobSdk->appState(AppState::Background);
    now += std::chrono::minutes(5);
    adMobSdk->appState(AppState::Foreground);
    EXPECT_EQ(adMobSdk->ads.at(next).shows, 1) << "5:00 away";

    // Failing to open forgets it and loads again at once (the interval has not started).
    adMobSdk->FailedToOpen(next);
    EXPECT_FALSE(open.IsAdAvailable());
    EXPECT_EQ(adMobSdk->Pending(Format::AppOpen), 1);
    const auto old = adMobSdk->Answer(Format::AppOpen, true);
    // An ad expires at exactly 4 hours after it was loaded, and from then on it counts as not
    // available although it is still held.
    now += std::chrono::hours(4);
    EXPECT_FALSE(open.IsAdAvailable()) << "4 hours after loading";
    // The expired ad must not block the load as a fresh one would: it is released and a new
    // request takes its place.
    adMob.LoadAdMobOpenAd();
    EXPECT_EQ(adMobSdk->ads.count(old), 0u) << "the stale one is replaced";
    EXPECT_EQ(adMobSdk->Pending(Format::AppOpen), 1);
}

TEST_F(AdaptersTest, AppOpenAdsAreOffForAnAdsFreePlayerOrWithEitherSettingAtZero) {
    AppOpenAdManager& open = adMob.appOpenAdManager();
    EXPECT_TRUE(open.CanLoadOpenAds());
    data.SetAdsFree();
    EXPECT_FALSE(open.CanLoadOpenAds());
    // Put back so that the refusal below can come from the settings alone.
    data.UnSetAdsFree();
    // The interval keeps a normal 15, so the zero absence setting is enough by itself to switch
    // the ads off. It does not mean that any absence, however short, will do.
    Configure(R"({"launchAdSleepJudgeMin": 0, "launchAdIntervalMin": 15})");
    EXPECT_FALSE(open.CanLoadOpenAds());
}

}  // namespace
}  // namespace Oskerby
