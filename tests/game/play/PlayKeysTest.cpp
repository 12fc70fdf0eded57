// The desktop keys of the play in the real scene: they drive the rotate buttons, the
// camera switch and pause through the buttons' own paths, only while a tap on those
// buttons could, and Enter confirms the help dialog that covers them at a first play.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/shell/DialogScript.h"
#include "game/shell/ShareSheet.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using engine::Key;
using playtest::GameRun;

void Tap(GameRun& run, Key k) {
    run.input->QueueKey(k, true);
    run.Frames(1);
    run.input->QueueKey(k, false);
    run.Frames(1);
}

TEST(PlayKeys, ArrowsAndADHoldTheRotateButtonsWithTheSameRamp) {
    struct Case {
        Key key;
        float sign;
    };
    for (const Case c : {Case{Key::Left, -1}, Case{Key::A, -1}, Case{Key::Right, 1}, Case{Key::D, 1}}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(1);
        game::GameController& gc = run.gc();
        const float yaw0 = gc.camControl->AngleY();
        run.input->QueueKey(c.key, true);
        run.Frames(1);
        EXPECT_TRUE(gc.flagCameraRotate);
        // A held key repeats as a release and a press within one frame: the hold goes on.
        for (int i = 0; i < 30; ++i) {
            if (i % 3 == 0) {
                run.input->QueueKey(c.key, false);
                run.input->QueueKey(c.key, true);
            }
            run.Frames(1);
        }
        // As with a finger on the button: 30 per second, give or take the frame of the press.
        EXPECT_NEAR(gc.rotateValue, c.sign * 15.5f, 1.0f) << static_cast<int>(c.key);
        EXPECT_FLOAT_EQ(gc.camControl->angle, gc.rotateValue);
        run.Frames(60);
        EXPECT_GT(std::abs(gc.camControl->AngleY() - yaw0), 1.0f) << "the rig did not turn";
        run.input->QueueKey(c.key, false);
        run.Frames(1);
        EXPECT_FALSE(gc.flagCameraRotate);
        EXPECT_EQ(gc.rotateValue, 0);
        EXPECT_EQ(gc.camControl->angle, 0);
    }
}

// The ball camera, whose view is the shot's.
engine::Camera& BallCam(GameRun& run) { return *run.world.FindWithTag("cam")->GetComponent<engine::Camera>(); }

// A screen point this far (viewport units) above the ball on the ball camera.
engine::Vec2 AboveBall(GameRun& run, float d) {
    engine::Camera& cam = BallCam(run);
    const engine::Vec3 vp = cam.WorldToViewportPoint(run.gc().myBall->transform().position());
    return engine::Vec2(cam.ViewportToScreenPoint(engine::Vec3(vp.x, vp.y + d, vp.z)));
}

// Course 2 with its help seen, the ball settled on the tee.
void PlaySettled(GameRun& run) {
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    run.Frames(60);
}

void PressOnBallAndPull(GameRun& run, float d) {
    run.input->InjectPointerDown(AboveBall(run, 0));
    run.Frames(1);
    run.input->InjectPointerMove(AboveBall(run, d));
    run.Frames(1);
}

// A rotate key released in the other view stops both views: the camera left behind
// while it turned does not turn on by itself once the view comes back to it.
TEST(PlayKeys, ARotateKeyReleasedInTheOtherViewStopsBothCameras) {
    for (const bool startInCourseView : {false, true}) {
        SCOPED_TRACE(startInCourseView ? "course view first" : "ball view first");
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(1);
        game::GameController& gc = run.gc();
        auto* orbit = gc.cameraArray[1]->GetComponent<game::CameraController>();
        if (startInCourseView) Tap(run, Key::Space);
        run.input->QueueKey(Key::Left, true);
        run.Frames(30);
        Tap(run, Key::Space);
        run.input->QueueKey(Key::Left, false);
        run.Frames(1);
        Tap(run, Key::Space);
        ASSERT_EQ(gc.flagCameraSwitch, startInCourseView);
        EXPECT_EQ(gc.camControl->angle, 0);
        EXPECT_EQ(orbit->rotateAngle, 0);
        const float yaw = gc.camControl->AngleY();
        const float azimuth = orbit->azimuth;
        run.Frames(60);
        EXPECT_FLOAT_EQ(gc.camControl->AngleY(), yaw) << "the ball camera turns on";
        EXPECT_FLOAT_EQ(orbit->azimuth, azimuth) << "the course view orbits on";
    }
}

// A rotate key pressed during a drag waits for the drag to end, then turns its own way,
// whichever key turned the view before.
TEST(PlayKeys, ARotateKeyHeldThroughADragTurnsItsOwnWayAfterIt) {
    struct Case {
        Key before, held;
        float sign;
    };
    for (const Case c : {Case{Key::Left, Key::Right, 1}, Case{Key::Right, Key::Left, -1}}) {
        SCOPED_TRACE(static_cast<int>(c.held));
        GameRun run;
        PlaySettled(run);
        game::GameController& gc = run.gc();
        Tap(run, c.before);
        PressOnBallAndPull(run, 0.08f);
        ASSERT_TRUE(gc.myBall->flagDragStart);
        const float yaw = gc.camControl->AngleY();
        run.input->QueueKey(c.held, true);
        run.Frames(20);
        EXPECT_EQ(gc.rotateValue, 0) << "no turn is built up during the drag";
        EXPECT_FLOAT_EQ(gc.camControl->AngleY(), yaw) << "the aim stays during the drag";
        run.input->InjectPointerUp(AboveBall(run, 0.08f));
        run.Frames(30);
        EXPECT_GT(c.sign * gc.rotateValue, 5.0f);
        EXPECT_FLOAT_EQ(gc.camControl->angle, gc.rotateValue);
        run.input->QueueKey(c.held, false);
        run.Frames(1);
        EXPECT_EQ(gc.camControl->angle, 0);
    }
}

// Space during a drag switches the view and drops the drag: the release in the course
// view shoots nothing, and back in the ball view the next drag is a shot as ever.
TEST(PlayKeys, SpaceDuringADragCancelsItWithoutAStroke) {
    GameRun run;
    PlaySettled(run);
    game::GameController& gc = run.gc();
    const engine::Vec3 start = gc.myBall->transform().position();
    const engine::Vec2 pulled = AboveBall(run, 0.15f);
    PressOnBallAndPull(run, 0.15f);
    ASSERT_TRUE(gc.myBall->flagDragStart);
    ASSERT_GT(gc.myBall->hitPower, 0);
    Tap(run, Key::Space);
    EXPECT_TRUE(gc.flagCameraSwitch);
    EXPECT_FALSE(gc.myBall->flagDragStart);
    EXPECT_EQ(gc.myBall->hitPower, 0);
    run.input->InjectPointerUp(pulled);
    run.Frames(60);
    EXPECT_EQ(gc.startPiece->hits, 0);
    EXPECT_LT(glm::length(gc.myBall->transform().position() - start), 1e-3f);

    Tap(run, Key::Space);
    ASSERT_FALSE(gc.flagCameraSwitch);
    PressOnBallAndPull(run, 0.08f);
    run.input->InjectPointerUp(AboveBall(run, 0.08f));
    run.Frames(30);
    EXPECT_EQ(gc.startPiece->hits, 1);
    EXPECT_GT(glm::length(gc.myBall->transform().position() - start), 0.05f);
}

// P (or the back key) during a drag pauses and drops the drag: its release lands on
// the pause card, and no stroke waits for the play to go on.
TEST(PlayKeys, PausingDuringADragDropsItWithoutAStroke) {
    for (const Key k : {Key::P, Key::Escape}) {
        SCOPED_TRACE(static_cast<int>(k));
        GameRun run;
        PlaySettled(run);
        game::GameController& gc = run.gc();
        const engine::Vec3 start = gc.myBall->transform().position();
        const engine::Vec2 pulled = AboveBall(run, 0.15f);
        PressOnBallAndPull(run, 0.15f);
        ASSERT_TRUE(gc.myBall->flagDragStart);
        Tap(run, k);
        ASSERT_EQ(run.world.time().timeScale(), 0);
        EXPECT_FALSE(gc.myBall->flagDragStart);
        run.input->InjectPointerUp(pulled);
        run.Frames(2);
        Tap(run, k);
        ASSERT_EQ(run.world.time().timeScale(), 1);
        run.Frames(60);
        EXPECT_EQ(gc.startPiece->hits, 0);
        EXPECT_LT(glm::length(gc.myBall->transform().position() - start), 1e-3f);
    }
}

TEST(PlayKeys, SpaceTogglesTheViewAndPPausesWhileThePauseMenuCoversTheRest) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::GameController& gc = run.gc();
    Tap(run, Key::Space);
    EXPECT_TRUE(gc.flagCameraSwitch);
    EXPECT_TRUE(gc.cameraArray[1]->activeSelf());
    // Repeats of a held Space are no new presses.
    run.input->QueueKey(Key::Space, true);
    run.Frames(1);
    for (int i = 0; i < 3; ++i) {
        run.input->QueueKey(Key::Space, false);
        run.input->QueueKey(Key::Space, true);
        run.Frames(1);
    }
    EXPECT_FALSE(gc.flagCameraSwitch);
    run.input->QueueKey(Key::Space, false);
    run.Frames(1);

    Tap(run, Key::P);
    EXPECT_EQ(run.world.time().timeScale(), 0);
    ASSERT_NE(run.world.Find("HUD/PanelPause"), nullptr);
    // The menu covers the play's buttons: their keys do nothing until it closes.
    Tap(run, Key::Space);
    run.input->QueueKey(Key::Right, true);
    run.Frames(2);
    EXPECT_FALSE(gc.flagCameraSwitch);
    EXPECT_FALSE(gc.flagCameraRotate);
    run.input->QueueKey(Key::Right, false);
    Tap(run, Key::P);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    EXPECT_EQ(run.world.Find("HUD/PanelPause"), nullptr);
}

TEST(PlayKeys, TheFirstPlaysHelpDialogTakesEnterAndHoldsTheOtherKeys) {
    GameRun run;
    run.Play(0);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.dialogHelp->isOpened) << "course 1's first play opens the help";
    run.Frames(30);
    for (Key k : {Key::P, Key::Space, Key::Left}) Tap(run, k);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    EXPECT_FALSE(gc.flagCameraSwitch);
    EXPECT_FALSE(gc.flagCameraRotate);
    EXPECT_TRUE(gc.dialogHelp->isOpened);

    Tap(run, Key::Return);
    EXPECT_FALSE(gc.dialogHelp->isOpened);
    run.Frames(30);
    Tap(run, Key::P);
    EXPECT_EQ(run.world.time().timeScale(), 0) << "with the help gone, P reaches the pause button";
}

TEST(PlayKeys, NothingActsOnceThePlayHasEnded) {
    const auto shot = playtest::HoleInOneShot(1);
    ASSERT_TRUE(shot);
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(run.Shoot({*shot}));
    ASSERT_TRUE(gc.flagGameClear);
    for (Key k : {Key::P, Key::Space}) Tap(run, k);
    run.input->QueueKey(Key::D, true);
    run.Frames(2);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    EXPECT_FALSE(gc.flagCameraSwitch);
    EXPECT_FALSE(gc.flagCameraRotate);
    EXPECT_EQ(run.world.Find("HUD/PanelPause"), nullptr);
}

// Escape is the back key of whatever is on top: the share sheet closes, the play does not pause.
TEST(PlayKeys, EscapeOverTheShareSheetClosesItAndLeavesThePlayRunning) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::AppManager& app = *game::AppManager::Instance(run.world);
    app.SetTemporaryCachePath(run.dir.path() / "cache");
    game::ShareSheet& sheet = app.ShareImage(engine::Bitmap(8, 4, 3, engine::Vec4(0.5f)), "m");
    run.Frames(20);
    Tap(run, Key::Escape);
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(run.world.time().timeScale(), 1);
    EXPECT_EQ(run.world.Find("HUD/PanelPause"), nullptr);
    run.Frames(30);
    Tap(run, Key::Escape);
    EXPECT_EQ(run.world.time().timeScale(), 0) << "with the sheet gone, Escape pauses again";
}

}  // namespace
