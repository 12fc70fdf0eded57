#include <cmath>
#include <iostream>

#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/play/BallFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Speed or distance over the ground. Height is left out because a returned ball is put 0.4 above
// its spot and then drops.
float Horizontal(Vec3 v) { return glm::length(Vec2(v.x, v.z)); }

}  // namespace

TEST_F(BallScene, StartsAtRestWithBarAndMarkHidden) {
    Build();
    EXPECT_TRUE(ball->CheckBallStop());
    EXPECT_EQ(ball->sscript, tee);
    EXPECT_FALSE(powerBar->activeSelf());
    // The mark is hidden by its alpha, while the bar is hidden by deactivating its object, so the
    // two need different checks.
    EXPECT_FLOAT_EQ(activeMark->GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_TRUE(arrow->IsShown());
}

// A release on the ball itself drops the drag without a stroke. It also clears the rig's angle, so
// a rotate button held during the drag doesn't keep turning the view.
TEST_F(BallScene, ReleaseBackOverTheBallCancelsTheShot) {
    Build();
    const Vec3 start = ballObject->transform().position();
    Press(BallScreen());
    EXPECT_TRUE(ball->flagDragStart);
    MoveTo(OffBall({0, -0.2f}));
    EXPECT_TRUE(powerBar->activeSelf());
    rig->angle = 7;  // a rotate button held meanwhile
    Release(BallScreen());
    EXPECT_FALSE(ball->flagDragStart);
    EXPECT_FALSE(powerBar->activeSelf());
    EXPECT_FLOAT_EQ(rig->angle, 0);
    // Half a second is far beyond the 0.1 s stroke delay, so a stroke wrongly scheduled by the
    // cancel would show up here.
    Frames(30);
    EXPECT_EQ(tee->hits, 0);
    EXPECT_LT(glm::length(ballObject->transform().position() - start), 1e-4f);
    // Zero means that no hit has been recorded yet, since a real hit stores a point above the
    // ball.
    EXPECT_EQ(ball->hitPosition, Vec3(0));
}

// Only a press within the pick radius begins a drag. The move and release that follow would
// otherwise be a good shot.
TEST_F(BallScene, PressOffTheBallStartsNoDrag) {
    Build();
    Press(OffBall({0, 0.3f}));
    MoveTo(OffBall({0, -0.25f}));
    Release(OffBall({0, -0.25f}));
    Frames(10);
    EXPECT_EQ(tee->hits, 0);
    EXPECT_TRUE(ball->CheckBallStop());
}

// A press on UI that takes the pointer belongs to the UI, even where the ball shows
// through it (a menu card, a dialog, a button); UI the pointer passes through does not
// stand in the way of a shot.
struct UiOverTheBall {
    const char* name;
    bool raycastTarget, groupBlocks, button, shoots;
};

struct BallUnderUi : BallScene, ::testing::WithParamInterface<UiOverTheBall> {};

TEST_P(BallUnderUi, OnlyUiThatTakesThePointerKeepsAPressFromStartingAShot) {
    const UiOverTheBall c = GetParam();
    Build();
    engine::GameObject& over = engine::CreateStretchedUiObject(world, "Over", *world.Find("Canvas"));
    over.AddComponent<engine::Image>().raycastTarget = c.raycastTarget;
    over.AddComponent<engine::CanvasGroup>().blocksRaycasts = c.groupBlocks;
    if (c.button) over.AddComponent<engine::Button>();
    const Vec3 start = ballObject->transform().position();
    Press(BallScreen());
    EXPECT_EQ(ball->flagDragStart, c.shoots);
    MoveTo(OffBall({0, -0.2f}));
    Release(OffBall({0, -0.2f}));
    Frames(30);
    EXPECT_EQ(tee->hits, c.shoots ? 1 : 0);
    EXPECT_EQ(glm::length(ballObject->transform().position() - start) > 0.1f, c.shoots);

    // With the UI gone, a press on the bare ball shoots as ever.
    world.Destroy(over);
    ASSERT_TRUE(UntilRest());
    Drag(OffBall({0, -0.2f}));
    Frames(10);
    EXPECT_EQ(tee->hits, c.shoots ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Overlays, BallUnderUi,
                         ::testing::Values(UiOverTheBall{"Panel", true, true, false, false},
                                           UiOverTheBall{"Button", true, true, true, false},
                                           UiOverTheBall{"PictureThePointerPasses", false, true, false, true},
                                           UiOverTheBall{"GroupThePointerPasses", true, false, false, true}),
                         [](const ::testing::TestParamInfo<UiOverTheBall>& i) { return std::string(i.param.name); });

// Power grows with the viewport distance beyond a 0.05 dead zone and saturates at 0.25;
// the bar sits on the ball and is scaled (10a, 30a, 30a).
TEST_F(BallScene, PowerFollowsTheViewportDistance) {
    Build();
    struct Case {
        float distance, power;
    };
    // Strength is (distance - 0.05) x 87.5, capped at 17.5. So 0.1 gives 0.05 x 87.5 = 4.375, 0.25
    // reaches the cap exactly, and 0.4 stays on it.
    for (const Case c : {Case{0.1f, 4.375f}, Case{0.15f, 8.75f}, Case{0.25f, 17.5f}, Case{0.4f, 17.5f}}) {
        SCOPED_TRACE(c.distance);
        Press(BallScreen());
        MoveTo(OffBall({0, c.distance}));
        EXPECT_NEAR(ball->hitPower, c.power, 1e-3f);
        // Undoes the slope to get the distance beyond the dead zone. At the cap a is 17.5 / 87.5 =
        // 0.2, which makes the bar 2 by 6.
        const float a = c.power / 87.5f;
        const Vec3 s = powerBar->transform().localScale();
        EXPECT_NEAR(s.x, 10 * a, 1e-4f);
        EXPECT_NEAR(s.y, 30 * a, 1e-4f);
        Frames(1);  // lets the UI lay the bar out where the ball put it
        const Vec2 bar = powerBar->GetComponent<engine::RectTransform>()->ScreenCenter();
        EXPECT_LT(glm::length(bar - BallScreen()), 1.0f);
        // Ending each case over the ball keeps it at rest, so the next press is accepted.
        Release(BallScreen());  // cancels
        EXPECT_FALSE(powerBar->activeSelf());
    }
}

TEST_F(BallScene, TouchMarkAppearsOnTheBallAndFades) {
    Build();
    Press(BallScreen());
    auto* group = activeMark->GetComponent<engine::CanvasGroup>();
    EXPECT_GT(group->alpha, 0.8f);
    Frames(1);
    EXPECT_LT(glm::length(activeMark->GetComponent<engine::RectTransform>()->ScreenCenter() - BallScreen()), 1.0f);
    // Half a second is enough for the whole fade. The mark keeps its final scale of 2.5 once it is
    // invisible.
    Frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_NEAR(activeMark->transform().localScale().x, 2.5f, 1e-4f);
}

// Far enough away that the 0.2 pick radius is smaller than the 0.05 dead zone on screen.
TEST_F(BallScene, ZeroStrengthReleaseCountsAStrokeAndDoesNotMove) {
    Build();
    // At the usual distance a release inside the dead zone would still be over the ball and
    // cancel. Moving the camera back opens a gap between the two radii.
    cam->transform().SetLocalPosition({0, 9, -16});
    Frames(1);
    const Vec3 start = ballObject->transform().position();
    // 0.045 is off the ball but short of 0.05, so this is a genuine release with a strength of
    // zero.
    Drag(OffBall({0, 0.045f}));
    EXPECT_FALSE(ball->flagDragStart);
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
    EXPECT_LT(glm::length(ballObject->transform().position() - start), 1e-4f);
    EXPECT_TRUE(ball->CheckBallStop());
}

// The shot goes along the rig camera's view with its pitch dropped, at full strength
// a velocity change of 17.5 / mass.
TEST_F(BallScene, DirectionIsTheFlattenedCameraView) {
    Build();
    struct Case {
        float pitch, yaw;
        Vec2 dirXZ;
    };
    // Yaw 0 looks along +Z and 90 along +X. The pitch differs in each case, so a shot that kept
    // some of it would miss the expected direction or leave the ground.
    for (const Case c : {Case{0, 0, {0, 1}}, Case{45, 90, {1, 0}}, Case{80, 180, {0, -1}}, Case{-20, 270, {-1, 0}}}) {
        SCOPED_TRACE(c.pitch);
        ballObject->transform().SetPosition({0, 0.15f, 0});
        body->SetVelocity(Vec3(0));
        Frames(3);
        rig->SetCameraRotationEuler({0, c.yaw, 0});
        cam->transform().SetLocalEulerAngles({c.pitch, 0, 0});
        Frames(1);
        // Setting the strength by hand skips the drag, so only the direction logic of HitBall is
        // under test.
        ball->hitPower = 17.5f;
        ball->HitBall();
        Frames(1);
        const Vec3 v = body->velocity();
        EXPECT_NEAR(v.y, 0, 0.05f);
        // With a mass of 0.875 this is 20 units per second. The tolerance covers the frame already
        // simulated, in which a drag of 1 takes off about 0.3.
        EXPECT_NEAR(Horizontal(v), 17.5f / body->mass(), 0.5f);
        EXPECT_NEAR(v.x / Horizontal(v), c.dirXZ.x, 1e-3f);
        EXPECT_NEAR(v.z / Horizontal(v), c.dirXZ.y, 1e-3f);
        // The return point lies 0.4 above the ball's centre, and 0.15 + 0.4 = 0.55.
        EXPECT_NEAR(ball->hitPosition.y, 0.55f, 1e-3f);
    }
}

// Looking straight down leaves nothing once the pitch is dropped, so there is no direction to
// normalise. The stroke must still count, and the ball must not pick up an invalid velocity.
TEST_F(BallScene, StraightDownViewShootsNowhereButCounts) {
    Build();
    cam->transform().SetLocalEulerAngles({90, 0, 0});
    Frames(1);
    ball->hitPower = 10;
    ball->HitBall();
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
    EXPECT_TRUE(ball->CheckBallStop());
}

// The stroke is counted 0.1 s of scaled time after the hit: never in the frames just
// after it, and not at all while the game is paused.
TEST_F(BallScene, StrokeCountsOneTenthOfASecondLater) {
    Build();
    Drag(OffBall({0, -0.2f}));
    EXPECT_EQ(tee->hits, 0);
    Frames(4);  // 0.083 s after the release
    EXPECT_EQ(tee->hits, 0);
    Frames(3);
    EXPECT_EQ(tee->hits, 1);

    // A rolling ball ignores input, so the second drag needs a settled one.
    ASSERT_TRUE(UntilRest());
    Drag(OffBall({0, -0.1f}));
    world.time().SetTimeScale(0);
    // A second of frames at time scale 0 adds no scaled time, so the pending stroke has to wait.
    Frames(60);
    EXPECT_EQ(tee->hits, 1);
    world.time().SetTimeScale(1);
    // Eight frames are 0.133 s, enough for the delay to run out after the pause.
    Frames(8);
    EXPECT_EQ(tee->hits, 2);
}

// Each of the three blocks is tried with the others lifted, using a drag that would otherwise
// shoot. The count therefore stays at the one stroke of the first shot.
TEST_F(BallScene, NoInputWhileRollingInTheCupOrSuspended) {
    Build();
    Drag(OffBall({0, -0.2f}));
    Frames(3);
    ASSERT_FALSE(ball->CheckBallStop());
    Drag(OffBall({0, -0.2f}));  // rolling: ignored
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
    // At rest again, so only inHole can be what blocks the next drag.
    ASSERT_TRUE(UntilRest());

    tee->inHole = true;
    Drag(OffBall({0, -0.2f}));
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
    tee->inHole = false;

    ball->isNoControl = true;
    Drag(OffBall({0, -0.2f}));
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
}

// A drag is only valid while the ball waits. Once something moves it, the drag is dropped and not
// resumed, so neither the late release nor a later tap may shoot.
TEST_F(BallScene, DragEndsWhenTheBallIsKnockedAway) {
    Build();
    Press(BallScreen());
    MoveTo(OffBall({0, -0.2f}));
    ASSERT_TRUE(ball->flagDragStart);
    body->SetVelocity({2, 0, 0});  // a moving piece bumps it
    Frames(2);
    EXPECT_FALSE(ball->flagDragStart);
    EXPECT_FALSE(powerBar->activeSelf());
    Release(OffBall({0, -0.2f}));
    ASSERT_TRUE(UntilRest());
    input->InjectClick(OffBall({0, -0.2f}));  // a later tap off the ball shoots nothing
    Frames(10);
    EXPECT_EQ(tee->hits, 0);
    EXPECT_TRUE(ball->CheckBallStop());
}

// The first speed is about 0.086 and counts as stopped, while 0.3 still counts as rolling. Spin
// has to be cleared along with the speed, or friction would turn it back into motion.
TEST_F(BallScene, SlowBallIsStoppedDeadWithinAFrame) {
    Build();
    body->SetVelocity({0.05f, 0, 0.07f});
    body->SetAngularVelocity({1, 0, 0});
    Frames(1);
    EXPECT_TRUE(ball->CheckBallStop());
    EXPECT_EQ(body->velocity(), Vec3(0));
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    body->SetVelocity({0.3f, 0, 0});
    Frames(1);
    EXPECT_FALSE(ball->CheckBallStop());
}

TEST_F(BallScene, FallingOffReturnsToTheLastHitPoint) {
    Build();
    // Below the fall limit before any shot, so the return point is still its initial zero.
    ballObject->transform().SetPosition({3, -2.5f, 3});
    Frames(1);
    EXPECT_EQ(ballObject->transform().position(), Vec3(0));  // no hit yet

    ASSERT_TRUE(UntilRest());
    Drag(OffBall({0, -0.15f}));
    // The position read here is still the one the shot was taken from, which makes the exact
    // comparison with hitPosition possible.
    const Vec3 spot = ballObject->transform().position();  // no step since the hit
    EXPECT_EQ(ball->hitPosition, spot + Vec3(0, 0.4f, 0));
    Frames(20);
    // Just past the limit, to show that -2.01 is already low enough.
    ballObject->transform().SetPosition({8, -2.01f, 8});
    Frames(1);
    EXPECT_EQ(ballObject->transform().position(), ball->hitPosition);
    // Falling off costs no extra stroke. Only the shot itself was counted.
    EXPECT_EQ(tee->hits, 1);
    EXPECT_TRUE(UntilRest());
    EXPECT_NEAR(Horizontal(ballObject->transform().position() - spot), 0, 1e-3f);
}

// Touching out-of-bounds ground (by name or by tag) returns the ball at once, mid-roll.
TEST_F(BallScene, TerrainContactReturnsAtOnce) {
    struct Case {
        const char* name;
        const char* tag;
    };
    Build();
    int index = 0;
    // One case matches by object name and the other by tag, each with a neutral value in the other
    // field.
    for (const Case c : {Case{"Terrain", "Untagged"}, Case{"Rough", "terrain"}}) {
        SCOPED_TRACE(c.name);
        // The boxes stand at z = 4 and then z = 8, straight ahead of the ball.
        engine::GameObject& bad = Box(c.name, {0, 0.2f, 4.0f + 4.0f * index++}, {3, 0.4f, 0.5f}, c.tag);
        ballObject->transform().SetPosition({0, 0.15f, 0});
        ASSERT_TRUE(UntilRest());
        Drag(OffBall({0, -0.25f}));
        const Vec3 back = ball->hitPosition;
        bool returned = false;
        // Stops at the first frame on the return spot. A full shot leaves that spot at about 0.3
        // per frame, so an early match can't be mistaken for a return.
        for (int i = 0; i < 60 && !returned; ++i) {
            Frames(1);
            returned = Horizontal(ballObject->transform().position() - back) < 1e-3f;
        }
        EXPECT_TRUE(returned);
        EXPECT_TRUE(UntilRest());
        // The roll's spin is dropped with the speed, so the ball stays where it was put.
        EXPECT_LT(Horizontal(ballObject->transform().position() - back), 1e-3f);
        // Without this the first box would stand in the way of the second shot.
        world.DestroyImmediate(bad);
    }
}

// A return's drop that does not hold must not loop: here a sloping plank over the spot
// the ball was hit from (a rest spot by a floor edge does the same) catches the dropped
// ball and rolls it onto the rough. The first return still drops from hitPosition; the
// ball out again before another hit is put on the rest spot itself and stays there.
TEST_F(BallScene, AReturnThatDoesNotHoldEndsOnTheRestSpot) {
    Build();
    ASSERT_TRUE(UntilRest());
    Drag(OffBall({0, -0.15f}));
    const Vec3 spot = ballObject->transform().position();
    Frames(20);
    engine::GameObject& plank = world.CreateGameObject("Plank");
    plank.transform().SetPositionAndRotation({0, 0.35f, 0}, engine::EulerToQuat({0, 0, 20}));
    plank.AddComponent<engine::BoxCollider>().SetSize({2, 0.04f, 1});
    Box("Terrain", {-2, 0.2f, 0}, {0.5f, 0.4f, 3});

    ballObject->transform().SetPosition({8, -2.01f, 8});
    Frames(1);
    EXPECT_EQ(ballObject->transform().position(), ball->hitPosition);
    bool rolledOff = false;
    for (int i = 0; i < 600 && !rolledOff; ++i) {
        Frames(1);
        rolledOff = ballObject->transform().position().x < -0.5f;
    }
    ASSERT_TRUE(rolledOff) << "the plank should carry the dropped ball towards the rough";
    Frames(120);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_TRUE(ball->CheckBallStop()) << "frame " << i;
        ASSERT_LT(glm::length(ballObject->transform().position() - spot), 1e-3f) << "frame " << i;
    }
    EXPECT_EQ(tee->hits, 1);
}

// A retry undoes the last shot: the ball goes to hitPosition, the view to the yaw recorded at the
// hit, inHole is cleared, and the counted stroke is taken off again.
TEST_F(BallScene, SwingRetryPutsBackAndTakesOneStroke) {
    Build();
    rig->SetCameraRotationEuler({0, 30, 0});
    Frames(1);
    const Vec3 spot = ballObject->transform().position();
    Drag(OffBall({0, -0.2f}));
    const Vec3 recorded = ball->camEulerAngle;
    EXPECT_NEAR(recorded.y, 30, 1e-3f);
    // A third of a second, so the stroke is on the count before the retry removes it.
    Frames(20);
    // Turned well away from 30, so the check below proves that the retry restores the view.
    rig->SetCameraRotationEuler({0, 200, 0});
    tee->inHole = true;
    ball->SwingRetry();
    EXPECT_EQ(tee->hits, 0);
    EXPECT_FALSE(tee->inHole);
    EXPECT_EQ(ballObject->transform().position(), spot + Vec3(0, 0.4f, 0));
    EXPECT_NEAR(rig->AngleY(), 30, 1e-3f);
    ASSERT_TRUE(UntilRest());
    EXPECT_LT(Horizontal(ballObject->transform().position() - spot), 1e-3f);  // no spin left to roll off
    // With the count already at 0, a second retry has nothing to take off.
    ball->SwingRetry();
    EXPECT_EQ(tee->hits, 0);  // never below zero
}

TEST_F(BallScene, ArrowShowsOnlyWhileTheBallWaitsForAShot) {
    Build();
    EXPECT_TRUE(arrow->IsShown());
    Drag(OffBall({0, -0.2f}));
    Frames(2);
    EXPECT_FALSE(arrow->IsShown());
    // Hiding must reach each mesh under the arrow, not just the flag that IsShown reports.
    for (auto* r : arrow->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) EXPECT_FALSE(r->enabled());
    ASSERT_TRUE(UntilRest());
    Frames(1);
    EXPECT_TRUE(arrow->IsShown());
    tee->inHole = true;
    Frames(1);
    EXPECT_FALSE(arrow->IsShown());
}

// The colour runs from colorAnimeFrom to colorAnimeTo and back, 0.6 s each way, for as long as the
// drag lasts. Ending the drag snaps it back to the start colour.
TEST_F(BallScene, ArrowPulsesWhileDraggingAndResets) {
    Build();
    const engine::Vec4 from = arrow->colorAnimeFrom;
    EXPECT_EQ(arrow->CurrentColor(), from);
    Press(BallScreen());
    MoveTo(OffBall({0, -0.1f}));
    Frames(18);  // 0.3 s: halfway to the pulse colour
    EXPECT_TRUE(arrow->flagAnimStart);
    const engine::Vec4 mid = arrow->CurrentColor();
    EXPECT_GT(glm::length(mid - from), 0.1f);
    EXPECT_GT(glm::length(mid - arrow->colorAnimeTo), 0.1f);
    // 54 frames are now 0.9 s, which is 0.3 s into the way back.
    Frames(36);  // on the way back (ping-pong)
    EXPECT_GT(glm::length(arrow->CurrentColor() - arrow->colorAnimeTo), 0.05f);
    Release(BallScreen());
    Frames(1);
    EXPECT_FALSE(arrow->flagAnimStart);
    EXPECT_EQ(arrow->CurrentColor(), from);
}

TEST_F(BallScene, BallWithoutSceneServicesStillPlays) {
    Build();
    world.DestroyImmediate(*powerBar);
    world.DestroyImmediate(*activeMark);
    // A fresh ball on a scene with no bar, mark or controller.
    world.DestroyImmediate(*ballObject);
    // The earlier pointers died with the old ball, so both are taken anew from this one.
    ballObject = world.Instantiate("Ball/Ball01", {0, 0.15f, 0}, engine::Quat(1, 0, 0, 0));
    ball = ballObject->GetComponent<game::Ball>();
    Frames(20);
    EXPECT_EQ(ball->pBar, nullptr);
    EXPECT_EQ(ball->gmctrl, nullptr);
    // The shot and its stroke must work even though there is no bar to scale and no mark to show.
    Drag(OffBall({0, -0.2f}));
    Frames(10);
    EXPECT_EQ(tee->hits, 1);
}

// The bar is inactive while the ball waits, so finding it active afterwards shows that the ball's
// own teardown switched it on.
TEST_F(BallScene, DestroyedBallReactivatesTheBar) {
    Build();
    ASSERT_FALSE(powerBar->activeSelf());
    world.Destroy(*ballObject);
    Frames(1);
    EXPECT_TRUE(powerBar->activeSelf());
}

// With ballEdit set, the ball is only on display: it doesn't look up the tee again after sscript
// is cleared, and it isn't brought back from a height that returns a playing ball.
TEST_F(BallScene, EditBallDoesNothing) {
    Build();
    world.DestroyImmediate(*ballObject);
    engine::GameObject* display = world.Instantiate("Ball/Ball02", {0, 0.15f, 0}, engine::Quat(1, 0, 0, 0));
    game::Ball* b = display->GetComponent<game::Ball>();
    b->ballEdit = true;
    b->sscript = nullptr;
    Frames(2);
    display->transform().SetPosition({0, -5, 0});
    Frames(1);
    EXPECT_EQ(b->sscript, nullptr);
    EXPECT_LT(display->transform().position().y, -4.9f);
}

// Every one of the 36 ball templates builds a playable ball: its material values reach its
// collider, it looks like something (no missing texture), and its physics stays near ball 0's,
// which every course is solved with.
TEST_F(BallScene, TemplatesRollSensibleDistances) {
    for (int n = 0; n < 36; ++n) {
        // Pads single digits, so 7 gives Ball/Ball07 and 12 gives Ball/Ball12.
        const std::string path = "Ball/Ball" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        SCOPED_TRACE(path);
        engine::GameObject* go = world.Instantiate(path, {100, 0.15f, 0}, engine::Quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        auto* b = go->GetComponent<game::Ball>();
        ASSERT_NE(b, nullptr);
        auto* col = go->GetComponent<engine::SphereCollider>();
        ASSERT_NE(col, nullptr);
        EXPECT_FLOAT_EQ(col->radius(), 0.15f);
        EXPECT_FLOAT_EQ(col->material().dynamicFriction, b->dynamicFriction);
        EXPECT_FLOAT_EQ(col->material().bounciness, b->bounciness);
        EXPECT_TRUE(go->CompareTag("ball"));
        auto* rb = go->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        // Launch speed and roll hang on these three: even one per cent loses stored solutions.
        EXPECT_FLOAT_EQ(rb->mass(), 0.875f);
        EXPECT_FLOAT_EQ(rb->drag(), 1.0f);
        EXPECT_FLOAT_EQ(b->dynamicFriction, 0.5f);
        // Only spin damping and bounce may vary between balls, here within 0.94 to 1.06 and 0.23
        // to 0.37.
        EXPECT_NEAR(rb->angularDrag(), 1.0f, 0.06f);
        EXPECT_NEAR(b->bounciness, 0.3f, 0.07f);
        const auto looks = go->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_FALSE(looks.empty());
        for (const engine::MeshRenderer* r : looks) {
            EXPECT_TRUE(r->mesh && !r->mesh->empty()) << r->gameObject().name();
            EXPECT_FALSE(r->material.texture && r->material.texture->isPlaceholder()) << r->gameObject().name();
        }
        world.DestroyImmediate(*go);
    }
    Build("Ball/Ball00", 120);
    struct Case {
        float power, minMetres, maxMetres, maxSeconds;
    };
    // Full, half and a tenth of full strength. Launch speed is power / 0.875, and a drag of 1
    // alone carries a ball about as many metres as its speed: 20, 10 and 2, each inside its range.
    for (const Case c : {Case{17.5f, 15, 25, 8}, Case{8.75f, 6, 12, 6}, Case{1.75f, 1, 3, 4}}) {
        SCOPED_TRACE(c.power);
        ballObject->transform().SetPosition({0, 0.15f, -50});
        body->SetVelocity(Vec3(0));
        // HitBall is called only on a settled ball, so distance and time are measured from rest.
        ASSERT_TRUE(UntilRest());
        const Vec3 start = ballObject->transform().position();
        const double t0 = world.time().time();
        ball->hitPower = c.power;
        ball->HitBall();
        ASSERT_TRUE(UntilRest());
        const double seconds = world.time().time() - t0;
        const float metres = Horizontal(ballObject->transform().position() - start);
        std::cout << "putt " << c.power << ": " << metres << " m, at rest after " << seconds << " s\n";
        EXPECT_GT(metres, c.minMetres);
        EXPECT_LT(metres, c.maxMetres);
        EXPECT_LT(seconds, c.maxSeconds);
    }
}

// A ball's character may not move a putt far from where ball 0 sends it: the stored
// solutions of every course are played with ball 0.
TEST_F(BallScene, EveryBallPuttsNearBallZerosDistance) {
    Build("Ball/Ball00", 120);
    float reference = 0;
    for (int n = 0; n < 36; ++n) {
        const std::string path = "Ball/Ball" + std::string(n < 10 ? "0" : "") + std::to_string(n);
        SCOPED_TRACE(path);
        // Build already made ball 0. The others replace it one at a time, and ball and body must
        // be fetched again because they pointed into the destroyed object.
        if (n > 0) {
            world.DestroyImmediate(*ballObject);
            ballObject = world.Instantiate(path, {0, 0.15f, -50}, engine::Quat(1, 0, 0, 0));
            ASSERT_NE(ballObject, nullptr);
            ball = ballObject->GetComponent<game::Ball>();
            body = ballObject->GetComponent<engine::Rigidbody>();
        }
        ballObject->transform().SetPosition({0, 0.15f, -50});
        body->SetVelocity(Vec3(0));
        ASSERT_TRUE(UntilRest());
        const Vec3 start = ballObject->transform().position();
        ball->hitPower = 12;
        ball->HitBall();
        ASSERT_TRUE(UntilRest());
        const float metres = Horizontal(ballObject->transform().position() - start);
        // Ball 0 has to come first, as it sets the distance that the rest are held to. At about
        // 13.7 m, 4 per cent allows roughly half a metre.
        if (n == 0) reference = metres;
        EXPECT_NEAR(metres, reference, reference * 0.04f);
    }
}
