// The ads manager with no network connected, and its gates in front of the
// network seam: ads-free players, consent and the rewarded setting decide what
// reaches the networks; the game-end interstitial rule; the single instance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AdsManager.h"
#include "game/player/Data.h"
#include "tests/game/ads/FakeRewardNetworks.h"

namespace Oskerby {
namespace {

// Records which calls got through to the networks; shows whatever `canShow` says.
class RecordingNetworks : public AdNetworks {
public:
    // The record is borrowed, so the test can go on reading it after the networks object has been
    // moved into the manager.
    explicit RecordingNetworks(std::vector<std::string>& calls) : calls_(calls) {}
    bool canShow = false;
    void HideBanner() override { calls_.push_back("HideBanner"); }
    void LoadRect() override { calls_.push_back("LoadRect"); }
    // The call is recorded before the answer is given, so a request that shows nothing still
    // appears in the list.
    bool ShowRect() override {
        calls_.push_back("ShowRect");
        return canShow;
    }
    void LoadInterstitial() override { calls_.push_back("LoadInterstitial"); }
    // The close callback is dropped without being run, so this class can prove that a show was
    // asked for, not how it ended.
    bool ShowInterstitial(std::function<void()>) override {
        calls_.push_back("ShowInterstitial");
        return canShow;
    }
    void LoadReward() override { calls_.push_back("LoadReward"); }
    bool IsRewardReady() const override { return false; }
    void LoadOpenAd() override { calls_.push_back("LoadOpenAd"); }

private:
    std::vector<std::string>& calls_;
};

// `data` and `ads` are built from `prefs` and `world` in their own initialisers, so those two have
// to be declared first.
struct AdsManagerTest : ::testing::Test {
    engine::PlayerPrefs prefs;
    engine::World world;
    game::Data& data = world.CreateGameObject("AppManager").AddComponent<game::Data>(prefs);
    AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<AdsManager>();

    AdsManagerTest() {
        data.LoadData();
        ads.data = &data;
    }
    // The count can only be raised here: asking for a number below the present count changes
    // nothing.
    void PlayCount(int n) {
        while (data.playCount() < n) data.CountUpPlayCount();
    }
    // Lists the loop numbers at which the interstitial is due. They match the play count only if
    // it starts at 0; with the count already at 6, DueUpTo(6) asks seven times at 6.
    std::vector<int> DueUpTo(int last) {
        std::vector<int> due;
        for (int n = 0; n <= last; ++n) {
            PlayCount(n);
            if (ads.IsHitGameEndInterstitialDisplay()) due.push_back(n);
        }
        return due;
    }
};

TEST_F(AdsManagerTest, GameEndInterstitialIsDueExactlyOnMultiplesOfTheRate) {
    ads.SetIsConsent(true);
    EXPECT_EQ(ads.GetInsteRateGameEnd(), 3) << "the built-in default";
    EXPECT_EQ(DueUpTo(10), (std::vector<int>{0, 3, 6, 9})) << "play count 0 counts as a multiple";

    // The first player's count stands at 10 by now and cannot go back, so a second player with its
    // own store supplies a count that starts at 0.
    engine::PlayerPrefs otherPrefs;
    game::Data& other = world.CreateGameObject("Other").AddComponent<game::Data>(otherPrefs);
    other.LoadData();
    ads.data = &other;
    ads.SetInsteRateGameEndSource([] { return 4; });
    std::vector<int> due;
    // The count is raised after the check, so `n` equals the play count each time the question is
    // asked.
    for (int n = 0; n <= 9; ++n, other.CountUpPlayCount()) {
        if (ads.IsHitGameEndInterstitialDisplay()) due.push_back(n);
    }
    EXPECT_EQ(due, (std::vector<int>{0, 4, 8})) << "a rate from the configuration";
}

TEST_F(AdsManagerTest, GameEndInterstitialIsNeverDueAtRateZeroWithoutConsentOrForAnAdsFreePlayer) {
    ads.SetInsteRateGameEndSource([] { return 0; });
    ads.SetIsConsent(true);
    EXPECT_TRUE(DueUpTo(6).empty()) << "rate 0";

    // The loop above left the count at 6, a multiple of the built-in rate 3, so the two loops
    // below keep asking at a count which that rate would accept.
    ads.SetInsteRateGameEndSource(nullptr);
    ads.SetIsConsent(false);
    EXPECT_TRUE(DueUpTo(6).empty()) << "no consent";

    ads.SetIsConsent(true);
    data.SetAdsFree();
    EXPECT_TRUE(DueUpTo(6).empty()) << "ads-free";

    ads.data = nullptr;
    EXPECT_FALSE(ads.IsHitGameEndInterstitialDisplay()) << "no player data";
}

TEST_F(AdsManagerTest, WithNoNetworkNothingIsShownAndTheInterstitialCallbackNeverRuns) {
    int closed = 0;
    // Going through both consent values shows that the missing network, not just the consent gate,
    // keeps ads away.
    for (bool consent : {false, true}) {
        ads.SetIsConsent(consent);
        EXPECT_FALSE(ads.ShowInste([&closed] { ++closed; }));
        ads.LoadInste();
        ads.LoadReward();
        ads.LoadRect();
        ads.ShowRect();
        ads.LoadOpenAd();
        ads.HideBanner();
        EXPECT_FALSE(ads.IsRewardAdsReady());
    }
    // 120 ticks of 1/60 s give two seconds of game time in which a delayed callback would show up.
    for (int i = 0; i < 120; ++i) world.Tick(1.0 / 60);
    EXPECT_EQ(closed, 0);
}

TEST_F(AdsManagerTest, GatesDecideWhatReachesTheNetworks) {
    std::vector<std::string> calls;
    auto networks = std::make_unique<RecordingNetworks>(calls);
    RecordingNetworks& net = *networks;
    ads.SetNetworks(std::move(networks));
    // Starts each round from an empty record and returns a copy, so one round's calls never leak
    // into the next comparison.
    auto everything = [&] {
        calls.clear();
        ads.HideBanner();
        ads.LoadRect();
        ads.ShowRect();
        ads.LoadInste();
        ads.ShowInste([] {});
        ads.LoadReward();
        ads.LoadOpenAd();
        return calls;
    };
    using V = std::vector<std::string>;
    // Before consent: only hiding and the rectangle load (the networks ignore that themselves).
    EXPECT_EQ(everything(), (V{"HideBanner", "LoadRect"}));
    ads.SetIsConsent(true);
    // The second HideBanner comes from ShowRect, which takes the banner down before it asks for
    // the rectangle.
    EXPECT_EQ(everything(), (V{"HideBanner", "LoadRect", "HideBanner", "ShowRect", "LoadInterstitial",
                               "ShowInterstitial", "LoadReward", "LoadOpenAd"}));
    data.SetRewardAdsOnOff(false);
    EXPECT_EQ(everything(), (V{"HideBanner", "LoadRect", "HideBanner", "ShowRect", "LoadInterstitial",
                               "ShowInterstitial", "LoadOpenAd"}));
    data.SetRewardAdsOnOff(true);
    data.SetAdsFree();
    EXPECT_EQ(everything(), (V{"HideBanner", "LoadReward"})) << "an ads-free player still gets rewarded videos";

    data.UnSetAdsFree();
    // With the gates open again, the network's own answer has to come back through ShowInste.
    net.canShow = true;
    EXPECT_TRUE(ads.ShowInste([] {}));
}

// Every rewarded request ends in exactly one answer: at once with false when it is gated or
// nothing can be shown, otherwise once the video ends.
TEST_F(AdsManagerTest, ARewardedVideoIsAnsweredExactlyOnce) {
    std::vector<bool> answers;
    auto record = [&answers](bool rewarded) { answers.push_back(rewarded); };

    ads.SetIsConsent(true);
    EXPECT_FALSE(ads.ShowReward(record)) << "no network connected";
    EXPECT_EQ(answers, std::vector<bool>{false});

    auto owned = std::make_unique<adstest::FakeRewardNetworks>();
    adstest::FakeRewardNetworks& net = *owned;
    ads.SetNetworks(std::move(owned));
    net.ready = true;
    EXPECT_TRUE(ads.IsRewardAdsReady());

    answers.clear();
    // The video stays ready while one gate at a time is closed, so each refusal comes from that
    // gate and not from an empty network.
    ads.SetIsConsent(false);
    EXPECT_FALSE(ads.ShowReward(record));
    data.SetRewardAdsOnOff(false);
    ads.SetIsConsent(true);
    EXPECT_FALSE(ads.ShowReward(record));
    EXPECT_EQ(answers, (std::vector<bool>{false, false})) << "no consent, then rewarded videos off";
    EXPECT_EQ(net.shown, 0) << "a gated request never reaches the networks";

    data.SetRewardAdsOnOff(true);
    answers.clear();
    ASSERT_TRUE(ads.ShowReward(record));
    EXPECT_TRUE(answers.empty()) << "the answer waits for the end of the video";
    EXPECT_FALSE(ads.IsRewardAdsReady()) << "the loaded video is used up";
    // The callback has to be kept before Finish, which clears the fake's stored one. ReportAgain
    // then calls the kept copy, so dropping the second report is up to the manager.
    net.KeepForReportAgain();
    net.Finish(true);
    net.ReportAgain(true);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "a second report of the same end is dropped";

    answers.clear();
    // The fake clears `ready` when a video starts, so a second show needs it set again.
    net.ready = true;
    ASSERT_TRUE(ads.ShowReward(record));
    net.Finish(false);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "skipped before the end";
}

TEST_F(AdsManagerTest, TheFirstManagerIsTheInstanceAndASecondOneRemovesItself) {
    EXPECT_EQ(AdsManager::Instance(world), &ads);
    world.CreateGameObject("AdsManager").AddComponent<AdsManager>();
    world.Tick(1.0 / 60);
    EXPECT_EQ(world.FindObjectsOfType<AdsManager>(), std::vector<AdsManager*>{&ads});
    EXPECT_EQ(AdsManager::Instance(world), &ads);
    EXPECT_TRUE(ads.gameObject().persistent());
    // After the next tick the fixture's `ads` must not be used any more, so the last check asks
    // the world alone.
    world.Destroy(ads.gameObject());
    world.Tick(1.0 / 60);
    EXPECT_EQ(AdsManager::Instance(world), nullptr);
}

}  // namespace
}  // namespace Oskerby
