// Tickets in real headless plays of the "Game" scene: the redo panel and the ticket
// panel, the redo itself, shot support bought in the shop, the clear panel's video
// offer with a network that plays one, and a treasure chest collected once.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/play/CamControl.h"
#include "game/play/DialogStoreController.h"
#include "game/play/ItemImageSetScript.h"
#include "game/play/TreasureBoxScript.h"
#include "game/shell/DialogScript.h"
#include "game/shell/TicketButton.h"
#include "tests/game/ads/FakeRewardNetworks.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using engine::Vec3;
using game::GamePhase;
using playtest::GameRun;
using playtest::Tap;

constexpr const char* kRedo = "HUD/SafeArea/PanelRedo/Content/ButtonRedo";
constexpr const char* kShop = "HUD/SafeArea/ButtonShop";
constexpr const char* kExchange = "HUD/DialogStore/Card/ShotSupport/ButtonShotSupport";
constexpr int kTypeOneCourse = 1;  // limits 1/2/3 for the stars, 4 strokes in all
constexpr int kChestCourse = 5;    // holds item 12
constexpr int kChestItem = 12;

// A play that starts with exactly the given number of tickets, set in the save before the test
// calls Play. The accessors ask gc() anew on each call, so they follow a second Play, while a
// GameController reference held by a test belongs to the Play it was taken after.
struct TicketRun : GameRun {
    explicit TicketRun(int tickets = 3) {
        data().SetCourseScore(0, 1);  // no first-play help
        while (data().ticketCount() > tickets) data().UseSwingRetryTicket();
        // After the loop the count is at most the wanted one, so the difference is never negative:
        // a save with 5 tickets and a wish for 3 spends two, one with 0 gets three added.
        if (data().ticketCount() < tickets) data().AddSwingRetryTicket(tickets - data().ticketCount());
    }
    game::Ball& ball() { return *gc().myBall; }
    Vec3 BallAt() { return ball().transform().position(); }
    int Hits() { return gc().startPiece->hits; }
    engine::Vec2 Anchored(engine::RectTransform* r) { return r->anchoredPosition; }
    // Within a thousandth, to allow for rounding at the end of a slide. It is false while the
    // panel is still moving, so run enough frames for the slide first.
    bool AtShownPosition(engine::RectTransform* panel, engine::RectTransform* marker) {
        return glm::length(panel->anchoredPosition - marker->anchoredPosition) < 1e-3f;
    }
    // ASSERT_TRUE leaves only this helper. After a failed click the calling test goes on, and its
    // later checks fail as well.
    void Click(const char* path) { ASSERT_TRUE(input->InjectClickOn(path)) << path; }
};

// Text as the support panel is expected to write it: 123.4f is not exactly 123.4 in binary, yet
// gives "123.4", and 0 gives "0.0".
std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

TEST(RedoShot, ThePanelComesOutOnlyOnceTheBallRestsAfterAStroke) {
    TicketRun run;
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    // Read before any stroke, so that the marker can later be shown to lie somewhere else. If the
    // two were equal, the check of the shown position would pass for a panel that never moved.
    const engine::Vec2 hidden = run.Anchored(gc.rectPanelRedo);
    run.Frames(30);
    EXPECT_FALSE(gc.isRedoButtonShown) << "no stroke yet";

    // The bot is stepped by hand here, one frame at a time, because the flag has to be looked at
    // during the roll and not just after it.
    auto& bot = run.world.CreateGameObject("Bot").AddComponent<game::ShotBot>();
    bot.shots = {{0, 6}};
    bool shownWhileRolling = false, rolled = false;
    for (int i = 0; i < 3000 && !bot.finished(); ++i) {
        run.Frames(1);
        if (run.Hits() == 1 && !gc.myBall->CheckBallStop()) {
            rolled = true;
            shownWhileRolling |= gc.isRedoButtonShown;
        }
    }
    // Without one rolling frame seen, shownWhileRolling would be false for lack of any look at it,
    // and the next check would prove nothing.
    ASSERT_TRUE(rolled);
    EXPECT_FALSE(shownWhileRolling);
    run.Frames(2);
    ASSERT_TRUE(gc.CheckGameEnd());
    EXPECT_TRUE(gc.isRedoButtonShown);
    EXPECT_FALSE(gc.isTicketPanelShown) << "tickets left";
    run.Frames(30);  // the 0.4 s slide
    EXPECT_TRUE(run.AtShownPosition(gc.rectPanelRedo, gc.rectMoveToPanelRedo));
    EXPECT_NE(run.Anchored(gc.rectMoveToPanelRedo), hidden);
    EXPECT_TRUE(gc.buttonTicketsNoPlusInGame->gameObject().activeSelf());
    // Still the three tickets of the start: a stroke costs nothing, only its redo does.
    EXPECT_EQ(gc.buttonTicketsNoPlusInGame->textTicket->text, "3");
}

TEST(RedoShot, ARedoPutsTheBallBackAboveItsLastHitWithTheRigAndTheStrokeAndCostsOneTicket) {
    TicketRun run;
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    // Lets the ball settle on the course, so that spot is the resting place the stroke is played
    // from.
    run.Frames(60);
    const Vec3 spot = run.BallAt();
    ASSERT_TRUE(run.Shoot({{30, 5}}));
    ASSERT_TRUE(gc.isRedoButtonShown);
    // The stroke has to carry the ball well away, or the check of its return would also pass for a
    // ball that had hardly moved.
    EXPECT_GT(glm::length(run.BallAt() - spot), 0.5f);
    // This and the next line spoil state that the redo must restore: the rig goes from 200 back to
    // the 30 degrees of the stroke, and inHole back to false.
    gc.camControl->SetCameraRotationEuler(Vec3(0, 200, 0));  // looked elsewhere since
    gc.startPiece->inHole = true;

    gc.OnClickSwingRetryTicket();
    // Checked with no frame in between, since the ball is put 0.4 above the spot and begins to
    // fall with the next physics step.
    EXPECT_LT(glm::length(run.BallAt() - (spot + Vec3(0, 0.4f, 0))), 1e-3f);
    EXPECT_EQ(run.Hits(), 0);
    EXPECT_FALSE(gc.startPiece->inHole);
    EXPECT_NEAR(gc.camControl->AngleY(), 30, 1e-3);
    EXPECT_EQ(run.data().ticketCount(), 2);
    EXPECT_TRUE(gc.isRedoShot);
    EXPECT_FALSE(gc.isRedoButtonShown);

    run.Frames(90);
    EXPECT_TRUE(gc.CheckGameEnd());
    EXPECT_FALSE(gc.isRedoButtonShown) << "no panel after a redo until the next stroke rests";
    EXPECT_TRUE(run.Shoot({Tap()}));
    EXPECT_TRUE(gc.isRedoButtonShown);
}

TEST(RedoShot, ARedoWhileTheNextStrokeStillRollsBringsTheBallBackAtOnce) {
    TicketRun run;
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(30);
    ASSERT_TRUE(gc.isRedoButtonShown);
    auto& bot = run.world.CreateGameObject("Bot").AddComponent<game::ShotBot>();
    bot.shots = {{0, 8}};
    // Stops at the first frame in which the second stroke is counted and the ball is moving. The
    // limit of 600 frames keeps a stroke that never comes from hanging the test.
    for (int i = 0; i < 600 && !(run.Hits() == 2 && !gc.myBall->CheckBallStop()); ++i) run.Frames(1);
    ASSERT_EQ(run.Hits(), 2);
    EXPECT_TRUE(gc.isRedoButtonShown) << "the panel stays out while the next stroke rolls";
    run.world.Destroy(bot.gameObject());
    // The ball must land on hitPosition itself, with no lift added here. It is read before the
    // redo so that the comparison does not depend on what the call leaves in it.
    const Vec3 restart = gc.myBall->hitPosition;
    gc.OnClickSwingRetryTicket();
    EXPECT_LT(glm::length(run.BallAt() - restart), 1e-4f);
    // A ball caught in mid-roll must also lose its speed, or it would roll on from the restored
    // place.
    EXPECT_LT(glm::length(gc.myBall->gameObject().GetComponent<engine::Rigidbody>()->velocity()), 1e-5f);
    EXPECT_EQ(run.Hits(), 1);
    EXPECT_EQ(run.data().ticketCount(), 2);
}

TEST(RedoShot, TwoTapsInOneFrameSpendOneTicket) {
    TicketRun run;
    run.Play(kTypeOneCourse);
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(30);
    // Both clicks are injected before a frame runs. One redo takes the tickets from 3 to 2; a
    // second one going through would leave 1.
    run.Click(kRedo);
    run.Click(kRedo);
    run.Frames(1);
    EXPECT_EQ(run.data().ticketCount(), 2);
    EXPECT_EQ(run.Hits(), 0);
}

TEST(RedoShot, AtZeroTicketsTheTicketPanelComesOutAndTheRedoButtonOpensTheShopInstead) {
    TicketRun run(1);
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(30);
    run.Click(kRedo);
    run.Frames(60);
    ASSERT_EQ(run.data().ticketCount(), 0);
    // Spending the last ticket does not bring the panel out by itself; it comes with the redo
    // panel, when the next stroke rests.
    EXPECT_FALSE(gc.isTicketPanelShown);

    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(30);
    EXPECT_TRUE(gc.isRedoButtonShown);
    EXPECT_TRUE(gc.isTicketPanelShown);
    EXPECT_TRUE(run.AtShownPosition(gc.rectPanelTicket, gc.rectMoveToPanelTicket));
    EXPECT_FALSE(gc.buttonTicketsNoPlusInGame->gameObject().activeSelf()) << "the ticket panel takes its place";

    const Vec3 before = run.BallAt();
    run.Click(kRedo);
    run.Frames(30);
    EXPECT_EQ(run.data().ticketCount(), 0);
    EXPECT_EQ(run.Hits(), 1);
    EXPECT_LT(glm::length(run.BallAt() - before), 1e-4f) << "the ball stays";
    EXPECT_TRUE(gc.dialogStore->gameObject().activeSelf());
    EXPECT_TRUE(gc.dialogStore->canvasGroup->interactable);
}

TEST(RedoShot, TheLastAllowedStrokeAtRestIsGameOverAndCannotBeRedone) {
    TicketRun run;
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    // Three of the four strokes leave the redo on offer; the fourth, not sunk, ends the game.
    ASSERT_TRUE(run.Shoot({Tap(), Tap(), Tap()}));
    ASSERT_TRUE(gc.isRedoButtonShown);
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(60);
    ASSERT_TRUE(gc.flagGameOver);
    EXPECT_FALSE(gc.isRedoButtonShown);
    // Called directly, past the hidden button, to show that the handler itself refuses: strokes
    // stay at 4 and tickets at 3.
    gc.OnClickSwingRetryTicket();
    EXPECT_EQ(run.Hits(), 4);
    EXPECT_EQ(run.data().ticketCount(), 3);
    run.Frames(30);
    EXPECT_FALSE(run.AtShownPosition(gc.rectPanelRedo, gc.rectMoveToPanelRedo)) << "the panel went back";
}

TEST(RedoShot, WithTheRedoSettingOffNeitherPanelShows) {
    // With no tickets both panels would come out after a stroke, so only the setting can be what
    // keeps them in.
    TicketRun run(0);
    run.data().SetRedoButton(false);
    run.Play(kTypeOneCourse);
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.Frames(30);
    EXPECT_FALSE(run.gc().isRedoButtonShown);
    EXPECT_FALSE(run.gc().isTicketPanelShown);
}

TEST(ShotSupport, BoughtInTheShopForFiftyAndShownFromTheNextPlay) {
    TicketRun run(60);
    run.Play(kTypeOneCourse);
    game::GameController& gc = run.gc();
    EXPECT_FALSE(gc.panelSupport->activeSelf());
    run.Click(kShop);
    run.Frames(30);
    run.Click(kExchange);
    // The second press must change nothing: the first leaves 60 - 50 = 10 tickets and the support
    // switched on.
    run.Click(kExchange);
    run.Frames(2);
    EXPECT_EQ(run.data().ticketCount(), 10);
    EXPECT_EQ(run.data().shotSupportOn(), 1);
    EXPECT_FALSE(gc.panelSupport->activeSelf()) << "shown from the next scene start";

    run.Play(kTypeOneCourse);
    game::GameController& next = run.gc();
    EXPECT_TRUE(next.panelSupport->activeSelf());
    EXPECT_EQ(next.textAngle->text, OneDecimal(next.camControl->AngleY()));
    EXPECT_EQ(next.textPower->text, "0.0");
    ASSERT_TRUE(run.Shoot({{123.4f, 5}}));
    run.Frames(2);
    EXPECT_EQ(next.textAngle->text, "123.4") << "redrawn when the redo panel came out";
    next.DrawSupportPowerValue(17.5f);
    EXPECT_EQ(next.textPower->text, "17.5");
}

// The offer's random draws pass for a first clear with the configured ratio at 100. The
// sinking strength is found first: finding it plays runs of its own, each with its managers.
struct ClearWithVideo : TicketRun {
    // Borrowed: the AdsManager owns the networks once they are handed over, so this pointer is
    // good only while the manager keeps them.
    adstest::FakeRewardNetworks* net = nullptr;
    std::optional<float> power;
    // The argument is worked out before the base class is built, so the runs that search for the
    // strength are over before this run's world exists.
    explicit ClearWithVideo(std::optional<float> sinking) : power(sinking) {
        auto owned = std::make_unique<adstest::FakeRewardNetworks>();
        net = owned.get();
        Oskerby::AdsManager::Instance(world)->SetNetworks(std::move(owned));
        Oskerby::AdsManager::Instance(world)->SetIsConsent(true);
    }
    // False when no sinking strength was found or the shot did not clear the course. The ratio is
    // replaced after Play, which brings the controller, and before the shot, whose clear makes the
    // draw. The last 240 frames give the clear panel time to come out.
    bool Clear(int level) {
        if (!power) return false;
        Play(level);
        gc().ratioVideoRewardSource = [] { return 100; };
        Shoot({{0, *power}});
        Frames(240);
        return gc().flagGameClear;
    }
};

TEST(ClearVideoOffer, WithNoVideoReadyTheOfferStaysHidden) {
    ClearWithVideo run(playtest::SinkingPower(kTypeOneCourse));
    ASSERT_TRUE(run.Clear(kTypeOneCourse));
    game::GameController& gc = run.gc();
    EXPECT_FALSE(gc.isRewardedVideoButtonShown);
    EXPECT_FALSE(run.AtShownPosition(gc.rectButtonVideoReward, gc.rectEndPosButtonVideoReward));
}

TEST(ClearVideoOffer, AWatchedVideoGrantsOneTicketAndTheButtonGoes) {
    ClearWithVideo run(playtest::SinkingPower(kTypeOneCourse));
    // Set before the clear, because the offer depends on a video being ready at that time.
    run.net->ready = true;
    ASSERT_TRUE(run.Clear(kTypeOneCourse));
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.isRewardedVideoButtonShown);
    EXPECT_TRUE(run.AtShownPosition(gc.rectButtonVideoReward, gc.rectEndPosButtonVideoReward));
    EXPECT_TRUE(run.AtShownPosition(gc.rectTicketsPanelOnClear, gc.rectEndPosTicketsPanel));
    run.Frames(120);  // the clear buttons are live
    run.Click("HUD/PanelGameClear/ButtonVideoReward");
    run.Frames(1);
    ASSERT_TRUE(run.net->playing());
    EXPECT_FALSE(gc.rectButtonVideoReward->gameObject().activeSelf()) << "one press per play";
    // The reward is checked with no frame in between, so it must be granted within the callback: 3
    // tickets become 4, in the save and on the label.
    run.net->Finish(true);
    EXPECT_EQ(run.data().ticketCount(), 4);
    EXPECT_EQ(gc.buttonTicketsNoPlus->textTicket->text, "4");
    EXPECT_TRUE(gc.isWatchedRewardedVideo);
    EXPECT_FALSE(gc.isPushedRewardButton);
}

TEST(TreasureChest, TheChestCourseGrantsItsBallOnceAndIsBuiltWithoutTheChestAfterwards) {
    TicketRun run;
    run.Play(kChestCourse);
    auto* chest = run.world.FindObjectOfType<game::TreasureBoxScript>();
    ASSERT_NE(chest, nullptr);
    engine::GameObject* chestObject = &chest->gameObject();
    EXPECT_EQ(chest->itemNum, kChestItem) << "handed over by the course builder";
    ASSERT_FALSE(run.data().CheckBallUnlock(kChestItem));

    // The ball lands on the chest from above.
    game::Ball& ball = run.ball();
    ball.transform().SetPosition(chestObject->transform().position() + Vec3(0, 1.0f, 0));
    // Any speed left from before is dropped, so the ball falls straight onto the chest.
    ball.gameObject().GetComponent<engine::Rigidbody>()->SetVelocity(Vec3(0));
    run.Frames(30);
    ASSERT_TRUE(chest->flagBallHit);
    run.Frames(90);
    auto* dialog = run.world.Find("DialogItemGet")->GetComponent<game::DialogScript>();
    EXPECT_TRUE(dialog->IsDialogOpened());
    EXPECT_TRUE(run.data().CheckItemUnlock(kChestItem));
    EXPECT_TRUE(run.data().CheckBallUnlock(kChestItem));
    run.Frames(30);
    run.Click("HUD/DialogItemGet/Content/ButtonOK");
    run.Frames(30);
    EXPECT_FALSE(chestObject->activeSelf()) << "gone with the dialog";

    run.Play(kChestCourse);
    // Looks through inactive objects too, so a chest that was built and merely hidden would also
    // fail.
    for (engine::GameObject* go : run.world.AllObjects())
        EXPECT_EQ(go->GetComponent<game::TreasureBoxScript>(), nullptr);
}

}  // namespace
