// The desktop keys of the play in the real scene: they drive the rotate buttons, the
// camera switch and pause through the buttons' own paths, only while a tap on those
// buttons could, and Enter confirms the help dialog that covers them at a first play.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Bitmap.h"
#include "game/play/CamControl.h"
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
