// The treasure chest with a ball dropped onto it: the opening's timings, the item
// recorded once, the dialog and the chest's end, and the chests that must not open.
#include <gtest/gtest.h>

#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiComponents.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/PlayComponents.h"
#include "game/play/TreasureBoxScript.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "tests/game/play/ExtrasFixture.h"

namespace game {
namespace {

using engine::Vec3;

// chest and lid point at the parts built by the latest MakeChest call, so a test that builds
// several chests reaches just the last one through them.
struct TreasureBoxTest : extrastest::ExtrasFixture {
    TreasureBoxScript* chest = nullptr;
    engine::Transform* lid = nullptr;

    // The chest behaves according to the phase: on the title and level-select phases it
    // deactivates itself. GamePlay is therefore set before a test builds a chest or runs a frame.
    TreasureBoxTest() { AppManager::currentGamePhase(world) = GamePhase::GamePlay; }

    // The chest as its template lays it out: body collider, a lid on a hinge at the back
    // edge turned so that its local z runs along the edge, the star and where it goes.
    TreasureBoxScript& MakeChest(int itemNum, Vec3 at = Vec3(0)) {
        engine::GameObject& go = world.CreateGameObject("TreasureBox");
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(Vec3(0.6f, 0.5f, 0.4f));
        // A box 0.5 high centred at 0.25 stands on the chest's origin and has its top at 0.5, the
        // surface the ball lands on.
        box.SetCenter(Vec3(0, 0.25f, 0));
        engine::GameObject& hinge = world.CreateGameObject("LidHinge", &go.transform());
        hinge.transform().SetLocalPosition(Vec3(0, 0.32f, 0.2f));
        hinge.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
        engine::GameObject& l = world.CreateGameObject("Lid", &hinge.transform());
        // The hinge's quarter turn makes its local x point along the chest's negative z. The lid's
        // centre thus lies over the middle of the chest: z = 0.2 - 0.2 = 0, y = 0.32 + 0.05 =
        // 0.37.
        l.transform().SetLocalPosition(Vec3(0.2f, 0.05f, 0));
        lid = &l.transform();
        world.CreateGameObject("Star", &go.transform()).transform().SetLocalPosition(Vec3(0, 0.4f, 0));
        world.CreateGameObject("StarTarget", &go.transform()).transform().SetLocalPosition(Vec3(0, 3, 0));
        auto& script = go.AddComponent<TreasureBoxScript>();
        // SetItemSprite takes no argument, so the number has to be in place before it is called.
        script.itemNum = itemNum;
        script.SetItemSprite();  // as course construction does
        chest = &script;
        return script;
    }
    // At the default height the ball's lowest point is 1.2 - 0.15 = 1.05, which is 0.55 above the
    // chest, so it has to fall before it touches. The tag is a parameter so that a test can drop
    // the same body as something other than the ball.
    engine::Rigidbody& DropBall(Vec3 at = Vec3(0, 1.2f, 0), const char* tag = "ball") {
        engine::GameObject& go = world.CreateGameObject("Ball");
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetMass(0.05f);
        return rb;
    }
    // SetItemUnlock opens the ball with the same number too, so a granted item has to show up in
    // both arrays.
    bool Owned(int item) const { return app.Data->CheckItemUnlock(item) && app.Data->CheckBallUnlock(item); }
};

TEST_F(TreasureBoxTest, ABallOpensTheChestAndTheItemIsGrantedWithTheDialogOneAndAHalfSecondsLater) {
    MakeChest(12);
    // One frame lets the script hide the star, and the lid's closed position is read after it.
    Frame();
    ASSERT_NE(chest->objStar, nullptr);
    EXPECT_FALSE(chest->objStar->activeSelf()) << "the star hides until the chest opens";
    const Vec3 lidClosed = lid->position();
    DropBall();
    ASSERT_GE(RunUntil([&] { return chest->flagBallHit; }, 2), 0);
    const double opened = Now();
    EXPECT_TRUE(chest->objStar->activeSelf());

    ASSERT_GE(RunUntil([&] { return itemDialogOpens > 0; }, 3), 0);
    // The dialog can only open on a frame, so one sixtieth of a second is allowed either way, plus
    // a little for rounding.
    EXPECT_NEAR(Now() - opened, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_TRUE(Owned(12));
    EXPECT_EQ(PictureShown(), 12);
    // The dialog carries a message for chests and one for holes in one; just the one for chests
    // may show.
    EXPECT_TRUE(itemImages->textMsgTreasure->gameObject().activeSelf());
    EXPECT_FALSE(itemImages->textMsgHoleinOne->gameObject().activeSelf());

    const Vec3 target = chest->tfStarMoveToPos->position();
    // About 1.5 s have already passed since the opening, so this runs roughly 1.4 s more. The two
    // checks then fall at 2.9 s and 3.1 s, on either side of the arrival.
    RunFor(2.9 - (Now() - opened));
    EXPECT_GT(glm::length(chest->objStar->transform().position() - target), 0.05f) << "still flying at 2.9 s";
    RunFor(0.2);
    EXPECT_LT(glm::length(chest->objStar->transform().position() - target), 1e-4f) << "arrived at 3 s";
    // The lid has swung up and back about its hinge.
    EXPECT_GT(lid->position().y - lidClosed.y, 0.1f);
    // Closed, the lid's centre is at z 0 and the hinge at 0.2. A gain of more than 0.2 puts the
    // centre behind the hinge, so the lid has swung past upright.
    EXPECT_GT(lid->position().z - lidClosed.z, 0.2f);

    itemDialog->CloseDialog();
    Frame();
    EXPECT_FALSE(chest->gameObject().activeSelf()) << "the chest goes when its dialog closes";
}

TEST_F(TreasureBoxTest, TouchesAfterTheFirstAndTouchesByAnythingButTheBallAreIgnored) {
    MakeChest(9);
    // Same body, same drop, different tag: the tag is the one thing that can keep the chest
    // closed.
    engine::Rigidbody& stone = DropBall(Vec3(0, 1.2f, 0), "Untagged");
    RunFor(1.5);
    EXPECT_FALSE(chest->flagBallHit) << "resting on the chest, but not the ball";
    world.Destroy(stone.gameObject());

    engine::Rigidbody& ball = DropBall();
    ASSERT_GE(RunUntil([&] { return chest->flagBallHit; }, 2), 0);
    for (int bounce = 0; bounce < 3; ++bounce) {  // lift it off and let it land again
        ball.transform().SetPosition(Vec3(0, 1.2f, 0));
        ball.SetVelocity(Vec3(0));
        RunFor(0.4);
    }
    // The bounces take 3 * 0.4 = 1.2 s. Another 2 s is longer than the 1.5 s between opening and
    // dialog, so even a second opening caused by the last bounce would have shown its dialog by
    // now.
    RunFor(2);
    EXPECT_EQ(itemDialogOpens, 1);
    EXPECT_TRUE(Owned(9));
}

TEST_F(TreasureBoxTest, AChestWithoutAValidItemStaysClosedAndGrantsNothing) {
    for (int item : {-1, 36, 1000}) {
        SCOPED_TRACE(item);
        // The remainder keeps the sign of the number, so the three chests stand apart: -1 gives x
        // = -3, 36 gives 3 and 1000 gives 18.
        MakeChest(item, Vec3(float(item % 7) * 3, 0, 0));
        const Vec3 lidClosed = lid->position();
        engine::Rigidbody& ball = DropBall(Vec3(float(item % 7) * 3, 1.2f, 0));
        RunFor(2.5);
        EXPECT_FALSE(chest->flagBallHit);
        EXPECT_LT(glm::length(lid->position() - lidClosed), 1e-5f);
        EXPECT_EQ(itemDialogOpens, 0);
        world.Destroy(ball.gameObject());
        world.Destroy(chest->gameObject());
        Frame();
    }
    // An invalid number has no entry of its own to look at, so the whole item array is checked for
    // a stray unlock.
    for (int n = 0; n < Data::ItemMaxNum; ++n) EXPECT_FALSE(app.Data->CheckItemUnlock(n)) << n;
}

TEST_F(TreasureBoxTest, InTheEditorsTestModeTheChestOpensAndRecordsNothing) {
    CourseMakeController::editorMode(world) = true;
    MakeChest(14);
    DropBall();
    // In normal play the item is already owned when the dialog opens, so this is the moment at
    // which a wrongly recorded item would be visible.
    ASSERT_GE(RunUntil([&] { return itemDialogOpens > 0; }, 4), 0);
    EXPECT_FALSE(app.Data->CheckItemUnlock(14));
}

TEST_F(TreasureBoxTest, TheShippedChestOpensItsLidAndSendsItsStarUp) {
    engine::RegisterPhysicsComponents(world.componentRegistry());
    engine::RegisterRenderComponents(world.componentRegistry());
    engine::RegisterUiComponents(world.componentRegistry());
    RegisterPlayComponents(world.componentRegistry());
    // The component types are registered and the content root is set before Instantiate, which
    // needs both to build the prefab.
    world.resources().SetRoot(KELVARIN_CONTENT_BUILD_DIR);
    engine::GameObject* go = world.Instantiate("CoursePrefab/TreasureBox", Vec3(0), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(go, nullptr) << world.resources().lastError();
    chest = go->GetComponent<TreasureBoxScript>();
    ASSERT_NE(chest, nullptr);
    chest->itemNum = 20;
    engine::Transform* shippedLid = go->transform().Find("LidHinge/Lid");
    ASSERT_NE(shippedLid, nullptr);
    ASSERT_NE(chest->objStar, nullptr);
    ASSERT_NE(chest->tfStarMoveToPos, nullptr);
    Frame();
    EXPECT_FALSE(chest->objStar->activeSelf());
    const Vec3 lidClosed = shippedLid->position();
    const float starStart = chest->objStar->transform().position().y;
    DropBall(Vec3(0, 1.2f, 0));
    ASSERT_GE(RunUntil([&] { return chest->flagBallHit; }, 2), 0);
    // Two seconds lie past the grant at 1.5 s but before the star's arrival at 3 s, so the star is
    // only asked to have risen by more than 1.
    RunFor(2);
    EXPECT_GT(shippedLid->position().y - lidClosed.y, 0.1f) << "the lid swings up";
    EXPECT_GT(shippedLid->position().z - lidClosed.z, 0.1f) << "and back, away from the lock";
    EXPECT_GT(chest->objStar->transform().position().y - starStart, 1.0f);
    EXPECT_TRUE(Owned(20));
}

TEST_F(TreasureBoxTest, OnTheTitleBackdropTheChestSwitchesItselfOff) {
    for (GamePhase phase : {GamePhase::Title, GamePhase::LevelSelect}) {
        // This replaces the GamePlay phase from the constructor before the chest is built. Item 10
        // is valid, so the phase alone accounts for the chest going inactive.
        AppManager::currentGamePhase(world) = phase;
        MakeChest(10);
        Frame();
        EXPECT_FALSE(chest->gameObject().activeSelf());
    }
}

}  // namespace
}  // namespace game
