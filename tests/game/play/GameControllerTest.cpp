// The game controller in the real scene: start, the end check and its order, the
// rotate buttons, the camera switch, pause and the ways out, driven through the
// interface and the shot bot as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdsManager.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/DialogStoreController.h"
#include "game/shell/DialogScript.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using game::GamePhase;
using playtest::GameRun;
using playtest::SinkingPower;
using playtest::Tap;

// Scene paths by which the injected presses find their buttons; renaming an object in the scene
// breaks the tests that use them.
constexpr const char* kRotateR = "HUD/SafeArea/PanelCameraSwitch/ButtonRotateR";
constexpr const char* kRotateL = "HUD/SafeArea/PanelCameraSwitch/ButtonRotateL";
constexpr const char* kSwitch = "HUD/SafeArea/PanelCameraSwitch/ButtonCameraSwitch";

// A missing label gives a text that no expectation uses, so the check fails with a readable
// message instead of a crash.
std::string TextOf(engine::Text* t) { return t != nullptr ? t->text : "<none>"; }

// Records what the game asks of the interstitial network; shows one only when told to.
struct SpyNetworks : Oskerby::AdNetworks {
    // Points at a counter in the test, which stays readable after the network itself has been
    // handed to AdsManager.
    int* shown;
    bool available;
    // Receives the game's callback, so the test decides when the advert closes.
    std::function<void()>* closed;
    SpyNetworks(int* s, bool a, std::function<void()>* c) : shown(s), available(a), closed(c) {}
    void HideBanner() override {}
    void LoadRect() override {}
    bool ShowRect() override { return false; }
    void LoadInterstitial() override {}
    // Counts requests, not adverts: a refused one also adds 1. The callback is kept only when the
    // answer is true, so after a refusal the test's function stays empty and the game has to carry
    // on by itself.
    bool ShowInterstitial(std::function<void()> onClosed) override {
        ++*shown;
        if (available) *closed = std::move(onClosed);
        return available;
    }
    void LoadReward() override {}
    bool IsRewardReady() const override { return false; }
    void LoadOpenAd() override {}
};

TEST(GameStart, BuildsTheCourseBallRigAndInterfaceFromTheRecord) {
    GameRun run;
    const int playsBefore = run.data().playCount();
    run.data().SetCourseScore(0, 2);
    run.Play(7);
    game::GameController& gc = run.gc();
    EXPECT_EQ(run.world.time().fixedStepMicros(), 6000);
    EXPECT_EQ(game::AppManager::currentGamePhase(run.world), GamePhase::GamePlay);
    EXPECT_EQ(TextOf(gc.textLevelNumber), "Lv 8");
    // Course 8 is of type 1 whatever its record stores: 1/2/3 strokes for the stars, 4 the limit.
    EXPECT_EQ(TextOf(gc.textStarAndGameOver[0]), "1");
    EXPECT_EQ(TextOf(gc.textStarAndGameOver[3]), "4");
    EXPECT_EQ(gc.gameOverHitNum, 3);
    EXPECT_EQ(TextOf(gc.textShots), "0");
    EXPECT_EQ(run.data().playCount(), playsBefore + 1);
    ASSERT_NE(gc.myBall, nullptr);
    ASSERT_NE(gc.camControl, nullptr);
    EXPECT_EQ(gc.cameraArray[0], &gc.camControl->gameObject());
    EXPECT_FALSE(gc.cameraArray[1]->activeSelf());
    auto* orbit = gc.cameraArray[1]->GetComponent<game::CameraController>();
    ASSERT_NE(orbit->targetTransform, nullptr);
    EXPECT_EQ(orbit->targetTransform->gameObject().name(), "CameraTarget(Clone)");
    EXPECT_NE(gc.myBall->pBar, nullptr) << "the ball found the power bar";
    EXPECT_NE(gc.myBall->rectActiveMark, nullptr) << "the ball found the touch mark";
    EXPECT_NE(run.world.Find("DialogItemGet"), nullptr);
    EXPECT_FALSE(gc.dialogHelp->IsDialogOpened());
    EXPECT_FLOAT_EQ(gc.rectClearText->transform().localScale().x, 20);
}

TEST(GameStart, GroundAndSkyFollowTheCourseBlock) {
    struct Case {
        int level, ground;
        bool starfield;
    };
    for (const Case c : {Case{0, 0, false}, Case{25, 1, false}, Case{79, 3, false}, Case{85, -1, true}}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(c.level);
        const auto& ground = run.gc().groundObj;
        for (size_t i = 0; i < ground.size(); ++i) {
            ASSERT_NE(ground[i], nullptr) << "backdrop " << i;
            EXPECT_EQ(ground[i]->activeSelf(), int(i) == c.ground) << "course " << c.level << " backdrop " << i;
        }
        const auto& sky = run.world.GetSystem<engine::RenderSystem>()->settings().sky;
        EXPECT_EQ(sky.kind == engine::SkyKind::CubeMap, c.starfield) << "course " << c.level;
        // A headless run shows nothing, so the planet's cube map is never painted for it.
        EXPECT_EQ(sky.cubeMap, nullptr) << "course " << c.level;
    }
}

// The one start test here that stores no score, which is what makes it a first play.
TEST(GameStart, FirstEverPlayHoldsTheBallUntilTheHelpIsClosedThroughItsButton) {
    GameRun run;
    run.Play(0);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(gc.dialogHelp->IsDialogOpened());
    EXPECT_TRUE(gc.myBall->isNoControl);
    run.Frames(20);
    ASSERT_TRUE(run.input->InjectClickOn("HUD/DialogHelp/ButtonOK"));
    // Control comes back within two frames of the click, while the dialog object is switched off
    // later, within the 30 frames that follow. The two are therefore checked separately.
    run.Frames(2);
    EXPECT_FALSE(gc.dialogHelp->IsDialogOpened());
    EXPECT_FALSE(gc.myBall->isNoControl);
    run.Frames(30);
    EXPECT_FALSE(gc.dialogHelp->gameObject().activeSelf());
}

TEST(GameStart, MissingBallTemplateFallsBackToBallZero) {
    // The shipped content with ball 30's template taken away: the rest is linked, not copied.
    playtest::TempDir content;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(KELVARIN_CONTENT_BUILD_DIR)) {
        // The prefabs folder is left out of the links: removing a file through a linked folder
        // would delete it from the build's own content.
        if (entry.path().filename() == "prefabs") continue;
        fs::create_directory_symlink(entry.path(), content.path() / entry.path().filename());
    }
    fs::copy(fs::path(KELVARIN_CONTENT_BUILD_DIR) / "prefabs", content.path() / "prefabs", fs::copy_options::recursive);
    // remove returns false when there was nothing to delete, so this also proves that ball 30 had
    // a template to lose.
    ASSERT_TRUE(fs::remove(content.path() / "prefabs" / "Ball" / "Ball30.json"));
    GameRun run(content.path());
    run.data().SetCourseScore(0, 2);
    run.data().SetBallSelectNum(30);
    run.Play(1);
    ASSERT_NE(run.gc().myBall, nullptr);
    // rfind with position 0 tests for a prefix, so whatever follows Ball00 in the instance's name
    // does not matter.
    EXPECT_EQ(run.gc().myBall->gameObject().name().rfind("Ball00", 0), 0u) << run.gc().myBall->gameObject().name();
}

// Strokes before the sinking putt, and the end each sequence must reach on course 2
// (type 1: 1/2/3 strokes for 3/2/1 stars, game over at 4).
TEST(EndCheck, CupFirstThenGameOverOnlyAtRest) {
    const auto power = SinkingPower(1);
    ASSERT_TRUE(power) << "no strength sinks course 2 in one";
    struct Case {
        int taps;
        bool sink;
        GamePhase phase;
        int hitsResult, stars;
    };
    for (const Case c : {Case{0, true, GamePhase::GameClear, 1, 3}, Case{1, true, GamePhase::GameClear, 2, 2},
                         Case{2, true, GamePhase::GameClear, 3, 1}, Case{3, true, GamePhase::GameClear, 4, 0},
                         Case{4, false, GamePhase::GameOver, 0, 0}}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(1);
        std::vector<game::ShotBot::Shot> shots(size_t(c.taps), Tap());
        if (c.sink) shots.push_back({0, *power});
        ASSERT_TRUE(run.Shoot(shots)) << c.taps << " taps";
        game::GameController& gc = run.gc();
        EXPECT_EQ(game::AppManager::currentGamePhase(run.world), c.phase) << c.taps << " taps";
        EXPECT_EQ(gc.hitsResult, c.hitsResult) << c.taps << " taps";
        EXPECT_EQ(gc.flagGameClear ? gc.GetStarCount() : 0, c.stars) << c.taps << " taps";
        EXPECT_NE(gc.flagGameClear, gc.flagGameOver);
        EXPECT_EQ(run.data().GetCouseStarData(1), c.stars);
        EXPECT_EQ(run.data().CheckCourseUnlock(2), c.sink);
    }
}

TEST(EndCheck, LastStrokeEndsThePlayOnlyOnceCountedAndAtRest) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    // Three strokes leave the play open, one short of the limit, so the next one decides it.
    ASSERT_TRUE(run.Shoot({Tap(), Tap(), Tap()}));
    game::GameController& gc = run.gc();
    ASSERT_EQ(gc.startPiece->hits, 3);
    // This bot is driven by hand because the order of events within the last stroke has to be
    // watched frame by frame.
    auto& bot = run.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
    bot.shots = {Tap()};
    // -1 means not seen yet; each is set once, to the first frame on which its event shows.
    int64_t released = -1, counted = -1, over = -1;
    bool movedAfterCount = false;
    // At most 600 frames, 10 s at 60 fps. If the play does not end by then, over stays -1 and the
    // assertion after the loop fails.
    for (int i = 0; i < 600 && over < 0; ++i) {
        run.Frames(1);
        const int64_t f = run.world.time().frameCount();
        if (released < 0 && bot.shotsDone() == 1) released = f;
        if (counted < 0 && gc.startPiece->hits == 4) counted = f;
        // Looks only at frames from the count onwards, since motion before it says nothing about
        // whether game over waited for rest.
        if (counted >= 0 && !gc.myBall->CheckBallStop()) movedAfterCount = true;
        if (gc.flagGameOver) over = f;
        if (counted < 0) {
            EXPECT_FALSE(gc.flagGameOver) << "frame " << f;
        }
    }
    ASSERT_GE(released, 0);
    ASSERT_GE(over, 0);
    // 0.1 s of 60 fps frames from the hit to the count, then rest.
    EXPECT_GE(counted - released, 5);
    EXPECT_GE(over, counted);
    // Either the ball was still rolling after the count, so game over had to wait for it, or it
    // already lay still and the play ended on the frame of the count.
    EXPECT_TRUE(movedAfterCount || over == counted);
    EXPECT_TRUE(gc.myBall->CheckBallStop());
}

// With the view turned back over the tee the camera sits near the middle of a long
// course; the press on the ball must still find it there, and anywhere the ball is drawn.
TEST(PressOnBall, ADrawnBallTakesAStrokeWhicheverWayTheViewFaces) {
    struct Case {
        int level;  // 1..100
        float yaw;
    };
    for (const Case c :
         {Case{17, 180}, Case{8, 180}, Case{18, 190}, Case{25, 170}, Case{30, 188}, Case{72, 170}, Case{17, 0}}) {
        SCOPED_TRACE(testing::Message() << "course " << c.level << " at " << c.yaw);
        GameRun run;
        run.data().SetCourseScore(0, 1);  // no first-play help
        run.Play(c.level - 1);
        ASSERT_TRUE(run.Shoot({{c.yaw, 3}}));
        EXPECT_EQ(run.gc().startPiece->hits, 1);
    }
}

// Course 48: the fourth stroke rests just inside a floor edge by the rough, the fifth
// goes out, and the return's drop from above that spot rolls off onto the rough again.
TEST(OutOfBounds, AReturnThatRollsOffAgainStillEndsAtRest) {
    GameRun run;
    run.data().SetCourseScore(0, 1);  // no first-play help
    run.Play(47);
    EXPECT_TRUE(run.Shoot({{202.49f, 3.19f}, {13.99f, 10.3f}, {201.87f, 4.29f}, {301.45f, 8.27f}, {305.55f, 14.21f}}));
    EXPECT_EQ(run.gc().startPiece->hits, 5);
    EXPECT_TRUE(run.gc().myBall->CheckBallStop());
}

// Both buttons share one ramp and differ only in sign, so the limits are checked on the absolute
// value.
TEST(RotateButtons, RampAtThirtyPerSecondUpToTheCapAndStopOnRelease) {
    struct Case {
        const char* button;
        float sign;
    };
    for (const Case c : {Case{kRotateR, 1}, Case{kRotateL, -1}}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(1);
        game::GameController& gc = run.gc();
        const float yaw0 = gc.camControl->AngleY();
        ASSERT_TRUE(run.input->InjectPointerDownOn(c.button));
        run.Frames(1);
        EXPECT_TRUE(gc.flagCameraRotate);
        run.Frames(30);
        // 30 frames of 1/60 s at 30 per second, give or take the frame the press landed in.
        EXPECT_NEAR(gc.rotateValue, c.sign * 15.5f, 1.0f) << c.button;
        EXPECT_FLOAT_EQ(gc.camControl->angle, gc.rotateValue);
        // 91 frames held would give 45.5 at 30 per second, so a value near 25 shows the cap. One
        // frame adds 0.5, which is why it may end slightly above 25 but must stay below 25.6.
        run.Frames(60);
        EXPECT_GE(std::abs(gc.rotateValue), 25.0f);
        EXPECT_LT(std::abs(gc.rotateValue), 25.6f);
        EXPECT_GT(std::abs(gc.camControl->AngleY() - yaw0), 1.0f) << "the rig did not turn";
        ASSERT_TRUE(run.input->InjectPointerUpOn(c.button));
        // Release does not ramp down: one frame later both the value and the rig's angle are back
        // at 0.
        run.Frames(1);
        EXPECT_FALSE(gc.flagCameraRotate);
        EXPECT_EQ(gc.rotateValue, 0);
        EXPECT_EQ(gc.camControl->angle, 0);
    }
}

TEST(RotateButtons, APressDuringADragKeepsTheRampStillAndTheRigUntouched) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::GameController& gc = run.gc();
    // The flag is set by hand and the handlers are called directly. No frame runs in between, so
    // the ball's own input handling cannot change the flag.
    gc.myBall->flagDragStart = true;
    gc.OnPointerDownRotateButtonR();
    // Ten calls would have raised the value visibly if the drag did not block the ramp.
    for (int i = 0; i < 10; ++i) gc.RotateCamera();
    EXPECT_EQ(gc.rotateSpeed, 0);
    EXPECT_EQ(gc.camControl->angle, 0);
}

// Switches to the course view and back, checking that the ball and the rotate buttons answer to
// whichever camera is on.
TEST(CameraSwitch, CourseViewOrbitsWithTheButtonsAndAllowsNoShot) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    game::GameController& gc = run.gc();
    ASSERT_TRUE(run.input->InjectClickOn(kSwitch));
    run.Frames(2);
    EXPECT_TRUE(gc.flagCameraSwitch);
    EXPECT_FALSE(gc.cameraArray[0]->activeSelf());
    EXPECT_TRUE(gc.cameraArray[1]->activeSelf());
    // With the rig off, a search for the play camera by tag must find nothing.
    EXPECT_EQ(run.world.FindWithTag("cam"), nullptr);
    // The button's picture follows the view: the shot picture while the course view is on, the
    // binoculars during play.
    EXPECT_EQ(gc.imageButtonCameraSwitch->sprite.texture, gc.spriteShot.texture);

    // A drag from where the ball shows on the course view makes no stroke while the rig is off.
    auto* view = gc.cameraArray[1]->GetComponent<engine::Camera>();
    // Projected through the course view's camera, because that is the picture the player would be
    // touching.
    const engine::Vec3 at = view->WorldToScreenPoint(gc.myBall->transform().position());
    run.input->InjectPointerDown(engine::Vec2(at));
    // Press, move and release each get a frame of their own, so the game sees a full drag and not
    // a press and release at once.
    run.Frames(1);
    run.input->InjectPointerMove(engine::Vec2(at) + engine::Vec2(0, 200));
    run.Frames(1);
    run.input->InjectPointerUp(engine::Vec2(at) + engine::Vec2(0, 200));
    run.Frames(30);
    EXPECT_EQ(gc.startPiece->hits, 0);
    EXPECT_FALSE(gc.myBall->flagDragStart);

    auto* orbit = gc.cameraArray[1]->GetComponent<game::CameraController>();
    ASSERT_TRUE(run.input->InjectPointerDownOn(kRotateR));
    run.Frames(20);
    // The course view turns at twice the button's value: 20 frames at 0.5 each give about 10,
    // hence an angle near 20.
    EXPECT_FLOAT_EQ(orbit->rotateAngle, gc.rotateValue * 2);
    EXPECT_GT(orbit->rotateAngle, 0);
    ASSERT_TRUE(run.input->InjectPointerUpOn(kRotateR));
    run.Frames(1);
    EXPECT_EQ(orbit->rotateAngle, 0);

    ASSERT_TRUE(run.input->InjectClickOn(kSwitch));
    run.Frames(2);
    EXPECT_TRUE(gc.cameraArray[0]->activeSelf());
    EXPECT_FALSE(gc.cameraArray[1]->activeSelf());
    EXPECT_EQ(gc.imageButtonCameraSwitch->sprite.texture, gc.spriteBinoculars.texture);
    // A stroke that now counts shows the drag above failed because of the view and not because the
    // ball was stuck.
    EXPECT_TRUE(run.Shoot({Tap()}));
    EXPECT_EQ(gc.startPiece->hits, 1);
}

TEST(Pause, StopsTimeAndResumes) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(1);
    ASSERT_TRUE(run.input->InjectClickOn("HUD/SafeArea/ButtonPause"));
    // Frames go on while the time scale is 0, so the menu still takes its clicks.
    run.Frames(2);
    EXPECT_EQ(run.world.time().timeScale(), 0);
    ASSERT_NE(run.world.Find("HUD/PanelPause"), nullptr);
    ASSERT_TRUE(run.input->InjectClickOn("HUD/PanelPause/Card/ButtonResume"));
    run.Frames(2);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    // The menu is gone from the scene and not merely hidden by its alpha.
    EXPECT_EQ(run.world.Find("HUD/PanelPause"), nullptr);

    // The back key opens and closes the same menu.
    for (const float scale : {0.0f, 1.0f}) {
        // The key goes down and up on separate frames so that each pass is one press. The first
        // pass opens the menu at scale 0, the second closes it at scale 1.
        run.input->QueueKey(engine::Key::Escape, true);
        run.Frames(1);
        run.input->QueueKey(engine::Key::Escape, false);
        run.Frames(1);
        EXPECT_EQ(run.world.time().timeScale(), scale);
        EXPECT_EQ(run.world.Find("HUD/PanelPause") != nullptr, scale == 0);
    }
}

// A drag that starts on a menu where the ball shows through belongs to the menu: no
// stroke waits for the play to go on.
TEST(MenusOverTheBall, ADragThatStartsOnThemPuttsNothing) {
    struct Case {
        const char* name;
        std::function<void(GameRun&)> open, close;
    };
    const Case cases[] = {
        {"pause card", [](GameRun& r) { ASSERT_TRUE(r.input->InjectClickOn("HUD/SafeArea/ButtonPause")); },
         [](GameRun& r) { ASSERT_TRUE(r.input->InjectClickOn("HUD/PanelPause/Card/ButtonResume")); }},
        {"shop dialog", [](GameRun& r) { r.gc().dialogStore->ShowDialog(); },
         [](GameRun& r) { r.gc().dialogStore->PushedCloseButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        run.data().SetCourseScore(0, 2);
        run.Play(1);
        run.Frames(60);  // the ball settles on the tee
        game::GameController& gc = run.gc();
        const engine::Vec3 start = gc.myBall->transform().position();
        auto* cam = run.world.FindWithTag("cam")->GetComponent<engine::Camera>();
        const engine::Vec2 at(cam->WorldToScreenPoint(start));
        c.open(run);
        run.Frames(30);
        ASSERT_NE(run.world.GetSystem<engine::UISystem>()->Raycast(at), nullptr) << "the ball shows through UI";
        run.input->InjectPointerDown(at);
        run.Frames(1);
        run.input->InjectPointerMove(at + engine::Vec2(0, 200));
        run.Frames(1);
        run.input->InjectPointerUp(at + engine::Vec2(0, 200));
        run.Frames(1);
        EXPECT_FALSE(gc.myBall->flagDragStart);
        c.close(run);
        run.Frames(60);
        EXPECT_EQ(run.world.time().timeScale(), 1);
        EXPECT_EQ(gc.startPiece->hits, 0);
        EXPECT_LT(glm::length(gc.myBall->transform().position() - start), 1e-3f);
    }
}

// Leaving: from the pause menu never through the interstitial; from a result panel
// through it when due. With no title scene in this build, leaving for it ends the run.
TEST(Leaving, PauseExitSkipsTheInterstitialAndResultExitAsksWhenDue) {
    for (const bool fromResult : {false, true}) {
        GameRun run;
        run.data().SetCourseScore(0, 2);
        int shown = 0;
        std::function<void()> closed;
        auto* ads = Oskerby::AdsManager::Instance(run.world);
        ads->SetNetworks(std::make_unique<SpyNetworks>(&shown, false, &closed));
        ads->SetIsConsent(true);
        while ((run.data().playCount() + 1) % ads->GetInsteRateGameEnd() != 0) run.data().CountUpPlayCount();
        run.Play(1);
        ASSERT_TRUE(ads->IsHitGameEndInterstitialDisplay());
        if (fromResult) {
            ASSERT_TRUE(run.Shoot({Tap(), Tap(), Tap(), Tap()}));
            run.Frames(200);
            ASSERT_TRUE(run.input->InjectClickOn("HUD/PanelGameOver/GameOverButtons/ButtonExit"));
        } else {
            ASSERT_TRUE(run.input->InjectClickOn("HUD/SafeArea/ButtonPause"));
            run.Frames(2);
            ASSERT_TRUE(run.input->InjectClickOn("HUD/PanelPause/Card/ButtonExit"));
        }
        run.Frames(2);
        EXPECT_EQ(shown, fromResult ? 1 : 0);
        run.Frames(60);
        // (The shot bot asks the runner to stop once its play ended; the pause path has no bot.)
        if (!fromResult) {
            EXPECT_FALSE(run.world.quitRequested());
        }
        EXPECT_EQ(run.world.activeSceneName(), "Title");
    }
}

TEST(Leaving, NextWaitsForAShownInterstitialThenStartsTheNextCourse) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    int shown = 0;
    std::function<void()> closed;
    auto* ads = Oskerby::AdsManager::Instance(run.world);
    ads->SetNetworks(std::make_unique<SpyNetworks>(&shown, true, &closed));
    ads->SetIsConsent(true);
    while ((run.data().playCount() + 1) % ads->GetInsteRateGameEnd() != 0) run.data().CountUpPlayCount();
    run.Play(1);
    run.gc().OnClickNext();
    run.Frames(5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(game::AppManager::currentSelectLevel(run.world), 1) << "nothing happens until the advert closes";
    ASSERT_TRUE(closed);
    closed();
    EXPECT_EQ(game::AppManager::currentSelectLevel(run.world), 2);
    run.Frames(90);
    EXPECT_EQ(run.gc().levelNum, 2);
    EXPECT_EQ(TextOf(run.gc().textLevelNumber), "Lv 3");
}

TEST(Leaving, RetryStartsTheSameCourseAgain) {
    GameRun run;
    run.data().SetCourseScore(0, 2);
    run.Play(4);
    ASSERT_TRUE(run.Shoot({Tap()}));
    run.gc().OnClickRetry();
    run.Frames(90);
    EXPECT_EQ(run.gc().levelNum, 4);
    EXPECT_EQ(run.gc().startPiece->hits, 0);
    EXPECT_EQ(game::AppManager::currentGamePhase(run.world), GamePhase::GamePlay);
}

TEST(DamagedCourse, ShowsTheMessageAndLeaves) {
    playtest::TempDir content;
    playtest::MakeDamagedContent(content.path());
    GameRun run(content.path());
    run.Play(3);
    game::GameController& gc = run.gc();
    EXPECT_EQ(gc.courseError, "The course data is damaged.");
    auto* app = game::AppManager::Instance(run.world);
    ASSERT_NE(app->textDialogMessage, nullptr);
    EXPECT_EQ(app->textDialogMessage->text, "The course data is damaged.");
    EXPECT_EQ(run.world.FindWithTag("ball"), nullptr);
    // Back to the title, whose backdrop cannot be built from the same table either.
    run.Frames(60);
    EXPECT_FALSE(run.world.quitRequested());
    EXPECT_EQ(run.world.activeSceneName(), "Title");
}

}  // namespace
