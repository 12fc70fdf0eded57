// The reward-ticket button against a pinned clock and an ads manager whose network
// the test controls: what it shows through the 30-minute charge, the out-of-stock
// notice, the tap guard, and the grant of a finished video.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/shell/RewardTicketButton.h"
#include "tests/game/ads/FakeRewardNetworks.h"
#include "tests/game/shell/AppFixture.h"

namespace game {
namespace {

// Members are built in order, so the ads manager and the button exist before the constructor body
// connects the network and the player record. Tests that want another time must go through At,
// which moves the clock and then gives the button time to notice.
struct RewardTicketButtonTest : AppFixture {
    Oskerby::AdsManager& ads = world.CreateGameObject("AdsManager").AddComponent<Oskerby::AdsManager>();
    // Not owned: the ads manager holds the object, so a test that calls SetNetworks again must
    // stop using this pointer.
    adstest::FakeRewardNetworks* net = nullptr;
    DateTime lastReward = DateTime::FromCivil(2026, 5, 1, 12, 0, 0);
    int64_t minutes = 0;
    engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", engine::Vec2(540, 960), 1.0f);
    RewardTicketButton& reward = RewardTicketButton::Create(world, canvas, engine::Vec2(0.5f), engine::Vec2(0),
                                                            engine::Vec2(300, 110), false, RewardTicketButton::Style{});

    RewardTicketButtonTest() {
        auto owned = std::make_unique<adstest::FakeRewardNetworks>();
        net = owned.get();
        ads.SetNetworks(std::move(owned));
        ads.data = app.Data;
        ads.SetIsConsent(true);
        // The lambda reads minutes at every call, so changing that field moves the game's clock;
        // running frames does not.
        app.Data->SetClock([this] { return lastReward.AddTicks(minutes * DateTime::TicksPerMinute); });
        // Must follow SetClock, with minutes still 0, so that the charge starts at 12:00 on the
        // pinned clock.
        app.Data->SetLastRewardedTime();
    }
    void At(int64_t minutesAfterReward) {
        minutes = minutesAfterReward;
        RunFor(0.3);  // past one refresh
    }
    bool Enabled() const { return reward.buttonRewardTicket->interactable; }
    float Notice() const { return reward.canvasGpOutOfStock->alpha; }
};

// Ten minutes in, 20 of 30 remain and the charge is 10/30. A clock set back an hour leaves 30 + 60
// = 90 minutes, shown as 01:30:00, and a charge of -60/30 = -2.
TEST_F(RewardTicketButtonTest, TheChargeRunsThirtyMinutesAndOnlyAChargedButtonWithAVideoCanBePressed) {
    struct Case {
        int64_t minutes;
        const char* text;
        float progress;
    };
    for (const Case& c : {Case{0, "00:30:00", 0.0f}, Case{10, "00:20:00", 1.0f / 3}, Case{30, "00:00:00", 1.0f},
                          Case{-60, "01:30:00", -2.0f}}) {
        SCOPED_TRACE(c.minutes);
        for (bool ready : {false, true}) {
            net->ready = ready;
            At(c.minutes);
            EXPECT_EQ(reward.textRewardChargeTime->text, c.text);
            // The slider clamps what it shows; the charge itself may lie below 0 after a clock change.
            EXPECT_NEAR(reward.sliderChargeTime->value(), std::max(c.progress, 0.0f), 1e-3);
            EXPECT_EQ(Enabled(), ready && c.minutes >= 30);
        }
    }
}

TEST_F(RewardTicketButtonTest, OutOfStockShowsOnlyWhenChargedWithoutAVideoAfterTenSecondsOfRunning) {
    At(30);
    EXPECT_EQ(Notice(), 0.0f) << "a network may still be loading right after launch";
    // The pinned clock stays at 30 minutes here; it is the world's running time that brings the
    // notice up.
    RunFor(RewardTicketButton::kStockNoticeAfterSeconds);
    EXPECT_EQ(Notice(), 1.0f);
    net->ready = true;
    At(30);
    EXPECT_EQ(Notice(), 0.0f);
    net->ready = false;
    // The running time is long past and no video is ready, so the unfinished charge alone must
    // hold the notice back.
    At(29);
    EXPECT_EQ(Notice(), 0.0f) << "still charging";
}

TEST_F(RewardTicketButtonTest, AFinishedVideoGrantsThreeTicketsOnceAndRestartsTheCharge) {
    net->ready = true;
    At(45);
    ASSERT_TRUE(Enabled());
    const int before = app.Data->ticketCount();
    reward.buttonRewardTicket->Press();
    // Readiness is set again so that the lack of a video cannot be what stops the second press.
    net->ready = true;  // another video loaded while the first is open
    reward.buttonRewardTicket->Press();
    EXPECT_EQ(net->shown, 1) << "the tap guard holds while a video is open";
    EXPECT_TRUE(reward.isPushedRewardButton);

    net->Finish(true);
    EXPECT_EQ(app.Data->ticketCount(), before + RewardTicketButton::kRewardTickets);
    EXPECT_FALSE(reward.isPushedRewardButton);
    // RunFor rather than At, as the clock must stay at 45 minutes: that moment is the new reward
    // time, and a full 30 minutes remain from it.
    RunFor(0.3);
    EXPECT_EQ(reward.textRewardChargeTime->text, "00:30:00") << "the reward time is now";
    EXPECT_FALSE(Enabled());
}

TEST_F(RewardTicketButtonTest, ASkippedVideoGrantsNothingAndKeepsTheChargeFull) {
    net->ready = true;
    At(30);
    reward.PushedRewardButton();
    net->Finish(false);
    // The record starts with 3 tickets, so an unchanged 3 means no grant.
    EXPECT_EQ(app.Data->ticketCount(), 3);
    EXPECT_FALSE(reward.isPushedRewardButton);
    net->ready = true;
    At(30);
    EXPECT_TRUE(Enabled());
}

// Calls the handler directly, past the disabled button. If the guard closed here, no video would
// ever finish to open it again.
TEST_F(RewardTicketButtonTest, WithNoVideoATapAsksForNothingAndLeavesTheGuardOpen) {
    At(30);
    reward.PushedRewardButton();
    EXPECT_FALSE(reward.isPushedRewardButton);
    EXPECT_EQ(net->shown, 0);
}

// No network connected that serves videos: a full charge and a "no videos" notice would
// promise what cannot come, so the button is disabled and says so, in both languages,
// until a network with a video is there.
TEST_F(RewardTicketButtonTest, WithNoNetworkTheButtonIsDisabledAndSaysVideosAreUnavailable) {
    RewardTicketButton& jp = RewardTicketButton::Create(world, canvas, engine::Vec2(0.5f), engine::Vec2(0, 200),
                                                        engine::Vec2(300, 110), true, RewardTicketButton::Style{});
    ads.SetNetworks(nullptr);
    for (int64_t m : {0, 30, 45}) {
        SCOPED_TRACE(m);
        At(m);
        // Runs past the notice delay, so a hidden notice cannot be put down to a recent launch.
        RunFor(RewardTicketButton::kStockNoticeAfterSeconds);
        for (RewardTicketButton* b : {&reward, &jp}) {
            EXPECT_FALSE(b->buttonRewardTicket->interactable);
            EXPECT_FALSE(b->sliderChargeTime->gameObject().activeInHierarchy());
            EXPECT_EQ(b->canvasGpOutOfStock->alpha, 0.0f);
        }
        EXPECT_EQ(reward.textRewardChargeTime->text, "Videos unavailable");
        EXPECT_EQ(jp.textRewardChargeTime->text, "動画は利用できません");
    }
    reward.PushedRewardButton();
    EXPECT_FALSE(reward.isPushedRewardButton);

    // The button picks up a new network on a later refresh, without being created again. At 45
    // minutes the charge is 15 minutes overdue, yet the countdown stops at zero.
    auto owned = std::make_unique<adstest::FakeRewardNetworks>();
    owned->ready = true;
    ads.SetNetworks(std::move(owned));
    At(45);
    EXPECT_TRUE(Enabled());
    EXPECT_TRUE(reward.sliderChargeTime->gameObject().activeInHierarchy());
    EXPECT_EQ(reward.textRewardChargeTime->text, "00:00:00");
}

// The assertion proves the button is gone before the video finishes, so the grant has to reach the
// player record without going through it.
TEST_F(RewardTicketButtonTest, AVideoThatEndsAfterItsSceneWasLeftStillGrantsItsTickets) {
    net->ready = true;
    At(30);
    reward.PushedRewardButton();
    world.LoadSceneImmediate("B");
    Frame();
    ASSERT_EQ(world.FindObjectOfType<RewardTicketButton>(), nullptr);
    net->Finish(true);
    EXPECT_EQ(app.Data->ticketCount(), 3 + RewardTicketButton::kRewardTickets);
}

}  // namespace
}  // namespace game
