// The title and the level select in the real scenes, headless, with the application
// services of a real start: the launch from "Base" to "Title", the level grid from a
// prepared save, and a whole loop from the title through course 1 back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/play/CameraController.h"
#include "game/play/FlagText.h"
#include "game/play/GameController.h"
#include "game/play/Ground0Changer.h"
#include "game/play/Pole.h"
#include "game/play/TreasureBoxScript.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogScript.h"
#include "game/title/LevelSelectButtonScript.h"
#include "game/title/SelectController.h"
#include "game/title/TitleController.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using game::AppManager;
using game::GamePhase;

// Adds the title's side to the shared game run: a record of the phases passed through, waiting on
// a condition, and short ways to the title's controllers. The inherited constructors let a test
// pass its own content folder.
struct TitleRun : playtest::GameRun {
    using playtest::GameRun::GameRun;
    std::vector<GamePhase> phases;

    // Frames until `done` holds (or `limit` frames), recording each new phase.
    template <class Pred>
    bool RunUntil(Pred done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last. The phase is noted only when it changes and only between
        // frames, so a phase that begins and ends within one frame is not seen.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
            if (phases.empty() || phases.back() != AppManager::currentGamePhase(world))
                phases.push_back(AppManager::currentGamePhase(world));
        }
        return done();
    }
    // The starting phase is noted before "Base" is loaded, as the first frame may already have
    // left it. The wait goes on until the fade has lifted, so that the title is ready for input
    // when this returns.
    void Launch() {
        phases.push_back(AppManager::currentGamePhase(world));
        ASSERT_TRUE(world.LoadSceneImmediate("Base"));
        ASSERT_TRUE(RunUntil([this] { return title() != nullptr && !game::AppManager::Instance(world)->IsFading(); }));
    }
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
    // Valid only while a title is loaded; title() gives null in a course.
    game::SelectController& select() { return *title()->selectController; }
    std::string Text(const engine::Text* t) { return t != nullptr ? t->text : "<none>"; }
    // Looks at the object's own flag and not at its parents, so a lock or a star is judged by
    // itself, whatever the state of the dialog around it.
    bool Shown(const engine::Component* c) { return c != nullptr && c->gameObject().activeSelf(); }
    int StarsShown(const game::LevelSelectButtonScript& b) {
        int n = 0;
        for (const engine::Image* s : b.imageStars) n += Shown(s) ? 1 : 0;
        return n;
    }
};

TEST(TitleFlow, AFirstLaunchGoesFromBaseToTheTitleWithCourseOneBehindIt) {
    TitleRun run;
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Launch);
    run.Launch();
    EXPECT_EQ(run.phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle, GamePhase::Title}));
    EXPECT_EQ(run.world.activeSceneName(), "Title");
    game::TitleController& tc = *run.title();
    // Nothing is saved yet, so the first course is the only one to choose from. Courses count from
    // 0 in the code and from 1 on screen, hence the "1" on the flag below.
    EXPECT_EQ(tc.backgroundCourse(), 0);
    EXPECT_DOUBLE_EQ(run.world.time().fixedDeltaTime(), game::TitleController::kTitleFixedStep);
    EXPECT_EQ(run.Text(tc.textBallCompRate), "2.8%");
    EXPECT_EQ(run.Text(tc.textRank), "Rank: ----");
    // Finding the prefix at position 0 means the line starts with it; the version number itself is
    // left open.
    EXPECT_EQ(run.Text(tc.textVersion).rfind("ver. ", 0), 0u);
    // A new player has no user id, so the leaderboard button starts dimmed.
    EXPECT_FLOAT_EQ(tc.canvGpLBButton->alpha, 0.5f);
    EXPECT_FALSE(tc.canvGpLBButton->interactable);
    // The backdrop is the course as the title shows it: its flag says 1, no chest, camera circling.
    game::Pole* pole = run.world.FindObjectOfType<game::Pole>();
    ASSERT_NE(pole, nullptr);
    for (const game::FlagText* t : pole->textHoleNum) EXPECT_EQ(t->text(), "1");
    EXPECT_EQ(run.world.Find("TreasureBox"), nullptr);
    EXPECT_FLOAT_EQ(tc.cameraController->rotateAngle, game::TitleController::kBackdropRotateSpeed);
    EXPECT_FLOAT_EQ(tc.cameraController->cameraY, game::TitleController::kBackdropCameraY);
}

// A launch of the real scenes on a data folder that outlives it, as two starts of the
// game on one machine are.
struct LaunchOn {
    // Declared first, because `world` is a reference into it.
    boot::Game app;
    engine::World& world = app.world();
    std::vector<GamePhase> phases;

    // Runs a fixed 120 frames instead of waiting for the title, so the caller checks where the
    // launch got to. The first phase is noted before the loop, which is why phases.back() can be
    // read without an empty check.
    explicit LaunchOn(const playtest::fs::path& dataDir) : app(playtest::HeadlessIn(dataDir)) {
        EXPECT_TRUE(app.Start()) << app.error();
        phases.push_back(AppManager::currentGamePhase(world));
        world.LoadSceneImmediate("Base");
        for (int i = 0; i < 120; ++i) {
            app.Frame();
            if (phases.back() != AppManager::currentGamePhase(world))
                phases.push_back(AppManager::currentGamePhase(world));
        }
    }
    game::Data& data() { return *AppManager::Instance(world)->Data; }
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
};

TEST(TitleFlow, ASecondLaunchReadsTheSavedProgressAndTakesTheSamePath) {
    playtest::TempDir dir;
    const std::vector<GamePhase> path{GamePhase::Launch, GamePhase::BeforeTitle, GamePhase::Title};
    {
        // The first launch lives in its own block, so it is shut down completely before the second
        // opens the same folder.
        LaunchOn first(dir.path() / "data");
        EXPECT_EQ(first.phases, path);
        EXPECT_EQ(first.title()->backgroundCourse(), 0);
        // Courses 1 to 8 join course 0, which is open from the start: nine in all.
        for (int c = 1; c < 9; ++c) first.data().SetCourseUnlock(c);
        first.data().SetCourseScore(0, 3);
        first.data().SetCourseStarData(0, 2);
        // Saved explicitly, so the second launch reads progress that is known to be on disk.
        ASSERT_TRUE(first.app.prefs().Save());
    }
    LaunchOn second(dir.path() / "data");
    EXPECT_EQ(second.phases, path);
    ASSERT_NE(second.title(), nullptr);
    // With nine courses open the backdrop is drawn at random, so only the range 0 to 8 can be
    // checked.
    EXPECT_GE(second.title()->backgroundCourse(), 0);
    EXPECT_LT(second.title()->backgroundCourse(), 9);
    second.title()->OnClickPlayButton();
    for (int i = 0; i < 3; ++i) second.app.Frame();
    const auto& buttons = second.title()->selectController->buttons();
    ASSERT_EQ(buttons.size(), 100u);
    EXPECT_EQ(buttons[0]->textHitNum->text, "3");
    // Index 8 is the ninth course, the last one opened; index 9 is the first that is still locked.
    EXPECT_TRUE(buttons[8]->buttonLevel->interactable);
    EXPECT_FALSE(buttons[9]->buttonLevel->interactable);
    // Nine open courses: one row past the first five, so the first view starts one row down.
    EXPECT_NEAR(second.title()->selectController->scrollbarLevelSelect->value(), 1 + 0.01247f - 0.04988f, 1e-4f);
}

TEST(TitleFlow, WithSavedProgressTheBackdropIsOneOfTheUnlockedCourses) {
    // The draw is repeated with several fixed seeds, which tries different outcomes and still
    // gives the same result on every run.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        TitleRun run;
        run.world.random().SetSeed(seed);
        for (int c = 0; c < 6; ++c) run.data().SetCourseUnlock(c);
        run.data().SetCourseScore(0, 2);
        run.Launch();
        EXPECT_EQ(run.phases, (std::vector<GamePhase>{GamePhase::Launch, GamePhase::BeforeTitle, GamePhase::Title}));
        const int c = run.title()->backgroundCourse();
        EXPECT_GE(c, 0);
        EXPECT_LT(c, 6);
        game::Pole* pole = run.world.FindObjectOfType<game::Pole>();
        ASSERT_NE(pole, nullptr);
        // The flag must name the course that was really drawn, counted from 1: index 4 reads "5".
        for (const game::FlagText* t : pole->textHoleNum) EXPECT_EQ(t->text(), std::to_string(c + 1));
    }
}

TEST(TitleFlow, ACourseWithAChestShowsNoChestBehindTheTitle) {
    // Course 6 holds a chest; the seeds are tried until the backdrop draw lands on it.
    bool seen = false;
    for (uint64_t seed = 1; seed < 60 && !seen; ++seed) {
        TitleRun run;
        run.world.random().SetSeed(seed);
        for (int c = 0; c < 6; ++c) run.data().SetCourseUnlock(c);
        run.Launch();
        // Index 5 is course 6. Any other draw says nothing about the chest, so the launch is
        // dropped and the next seed tried.
        if (run.title()->backgroundCourse() != 5) continue;
        seen = true;
        bool placed = false;
        // Goes through every object, inactive ones included, because the search by type passes
        // over a hidden chest. Both are needed: this one proves that the chest was placed, and the
        // null further down that no active one is left.
        for (engine::GameObject* go : run.world.AllObjects()) {
            if (go->GetComponent<game::TreasureBoxScript>() == nullptr) continue;
            placed = true;
            EXPECT_FALSE(go->activeInHierarchy());
        }
        EXPECT_TRUE(placed) << "course 6 was expected to hold a chest";
        EXPECT_EQ(run.world.FindObjectOfType<game::TreasureBoxScript>(), nullptr);
    }
    // Fails if no seed reached course 6; otherwise the test could pass without having looked at a
    // chest.
    EXPECT_TRUE(seen);
}

TEST(TitleFlow, GroundSetZeroStaysAsTheSceneHasItWhateverTheLightFlag) {
    TitleRun run;
    // Records the light flag as 1 before the launch, the setting that would change this ground in
    // a course.
    run.data().SetAndSaveDeviceNameAndBGLiteFlag("", 1, false);
    run.Launch();
    const auto& ground = run.title()->groundObj;
    ASSERT_EQ(ground.size(), 4u);
    // Exactly one of the four sets may be active, and it must be the first.
    for (size_t i = 0; i < ground.size(); ++i) {
        ASSERT_NE(ground[i], nullptr);
        EXPECT_EQ(ground[i]->activeSelf(), i == 0) << "ground set " << i;
    }
    const game::Ground0Changer* changer = ground[0]->GetComponent<game::Ground0Changer>();
    ASSERT_NE(changer, nullptr);
    ASSERT_NE(changer->objGroundLite, nullptr);
    ASSERT_NE(changer->objTerrain, nullptr);
    // In play the light flag would swap these; the title leaves the template's choice.
    EXPECT_FALSE(changer->objGroundLite->activeSelf());
    EXPECT_TRUE(changer->objTerrain->activeSelf());
}

// Two rounds, differing only in the recorded name. When it matches the device, the ground follows
// the course; when it does not, set 0 stays, whatever course is behind the title.
TEST(TitleFlow, TheGroundFollowsTheBackdropCourseOnlyWhenThisDevicesNameWasRecorded) {
    for (const char* recorded : {"Bench Phone 3", "Another Phone"}) {
        SCOPED_TRACE(recorded);
        const bool same = std::string(recorded) == "Bench Phone 3";
        bool seen = false;
        // Seeds are tried until the backdrop lands on course 21..30, whose tenth (2) picks ground set 1.
        for (uint64_t seed = 1; seed < 40 && !seen; ++seed) {
            TitleRun run;
            run.world.random().SetSeed(seed);
            run.world.GetSystem<game::DeviceInfo>()->deviceModel = "Bench Phone 3";
            // Opens indexes 0 to 29, so every draw from 20 upward falls in the wanted range of
            // courses 21 to 30.
            for (int c = 0; c < 30; ++c) run.data().SetCourseUnlock(c);
            // A launch forgets the recorded name, so it is recorded on the way to the title.
            ASSERT_TRUE(run.world.LoadSceneImmediate("Base"));
            // BeforeTitle is the moment to write: the launch has already forgotten the old name,
            // and the title has not yet chosen its ground.
            ASSERT_TRUE(
                run.RunUntil([&] { return AppManager::currentGamePhase(run.world) == GamePhase::BeforeTitle; }));
            run.data().SetAndSaveDeviceNameAndBGLiteFlag(recorded, 0, false);
            ASSERT_TRUE(
                run.RunUntil([&] { return run.title() != nullptr && !AppManager::Instance(run.world)->IsFading(); }));
            const int c = run.title()->backgroundCourse();
            if (c < 20) continue;
            seen = true;
            const auto& ground = run.title()->groundObj;
            for (size_t i = 0; i < ground.size(); ++i) {
                ASSERT_NE(ground[i], nullptr);
                // For index 24, course 25, set 1 must be the active one on the matching device and
                // set 0 on the other.
                EXPECT_EQ(ground[i]->activeSelf(), i == (same ? 1u : 0u)) << "ground set " << i << ", course " << c;
            }
        }
        EXPECT_TRUE(seen);
    }
}

TEST(TitleFlow, TheLevelGridShowsLocksStarsAndBestStrokesFromTheSave) {
    TitleRun run;
    game::Data& d = run.data();
    // Course 1: 3 stars in 2; course 2: 2 stars in 4; course 3 open, never cleared; 4 on locked.
    d.SetCourseUnlock(1);
    d.SetCourseUnlock(2);
    d.SetCourseScore(0, 2);
    d.SetCourseStarData(0, 3);
    d.SetCourseScore(1, 4);
    d.SetCourseStarData(1, 2);
    run.Launch();
    run.title()->OnClickPlayButton();
    run.Frames(2);
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
    const auto& buttons = run.select().buttons();
    ASSERT_EQ(buttons.size(), 100u);
    // What one grid button should show. `hit` is compared even where `hitShown` is false, because
    // a course without a score still carries the text "0", only hidden.
    struct Row {
        int lv;
        bool unlocked;
        const char* hit;
        bool hitShown;
        int stars;
    };
    // Covers both cleared courses, the open one without a score, the first locked one and the very
    // last button of the grid.
    for (const Row& r : {Row{0, true, "2", true, 3}, Row{1, true, "4", true, 2}, Row{2, true, "0", false, 0},
                         Row{3, false, "0", false, 0}, Row{99, false, "0", false, 0}}) {
        SCOPED_TRACE(r.lv);
        const game::LevelSelectButtonScript& b = *buttons[size_t(r.lv)];
        EXPECT_EQ(run.Text(b.textLevelNum), std::to_string(r.lv + 1));
        EXPECT_EQ(b.buttonLevel->interactable, r.unlocked);
        EXPECT_EQ(run.Shown(b.imageLock), !r.unlocked);
        EXPECT_EQ(run.Text(b.textHitNum), r.hit);
        EXPECT_EQ(run.Shown(b.textHitNum), r.hitShown);
        EXPECT_EQ(run.Shown(b.textBestCap), r.hitShown);
        EXPECT_EQ(run.StarsShown(b), r.stars);
    }
    // Three stars from course 1 and two from course 2.
    EXPECT_EQ(run.Text(run.select().textStarCount), "5");
    // The total appears only once every course is cleared, and here just two are.
    EXPECT_FALSE(run.select().objTotalStrokes->activeSelf());
    EXPECT_FALSE(d.isAllCleared);

    // A locked course takes no tap.
    buttons[3]->buttonLevel->Press();
    // Enough time for a course load to show, had the tap been taken after all.
    run.Frames(60);
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
    EXPECT_EQ(run.world.activeSceneName(), "Title");
}

TEST(TitleFlow, WithEveryCourseClearedTheTotalStrokesLineShowsTheirSum) {
    TitleRun run;
    int sum = 0;
    for (int c = 0; c < game::Data::CourseMaxNum; ++c) {
        run.data().SetCourseUnlock(c);
        // The strokes repeat 1, 2, 3, 4, 5, so every five courses add 15; a hundred courses come
        // to 300.
        run.data().SetCourseScore(c, 1 + c % 5);
        sum += 1 + c % 5;
    }
    run.Launch();
    run.title()->OnClickPlayButton();
    run.Frames(2);
    // Read after the level select has been opened, since it is the grid that finds everything
    // cleared and sets this.
    EXPECT_TRUE(run.data().isAllCleared);
    EXPECT_TRUE(run.select().objTotalStrokes->activeSelf());
    EXPECT_EQ(run.Text(run.select().textTotalStrokes), std::to_string(sum));
    // The first opening of a run found every row unlocked and scrolled to the last; once
    // the grid has found everything cleared, the next opening shows the top.
    EXPECT_FLOAT_EQ(run.select().scrollbarLevelSelect->value(), 0.0f);
    run.world.Find("TitleUI/SafeArea/DialogLevelSelect/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    run.Frames(2);
    run.title()->OnClickPlayButton();
    run.Frames(2);
    EXPECT_FLOAT_EQ(run.select().scrollbarLevelSelect->value(), 1.0f);
}

// A value of 1 is the top of the list and each row further down takes off 0.04988. Four open
// courses stay in the first row of five, giving 1.01247; thirteen reach the third row, two steps
// down, giving 0.91271. With everything cleared the result is exactly 1, whatever the count.
TEST(TitleFlow, FirstScrollOfARunFollowsTheUnlockedRows) {
    EXPECT_FLOAT_EQ(game::TitleController::FirstLevelSelectScroll(4, false), 1 + 0.01247f);
    EXPECT_FLOAT_EQ(game::TitleController::FirstLevelSelectScroll(13, false), 1 + 0.01247f - 0.09976f);
    EXPECT_FLOAT_EQ(game::TitleController::FirstLevelSelectScroll(100, true), 1.0f);
}

TEST(TitleFlow, TitleToCourseOneToClearAndBackKeepsTheCourseAndThePhases) {
    // The shot strength is searched for rather than written down, so the test keeps working if the
    // ball physics change, as long as some straight shot still sinks course 1.
    const std::optional<float> power = playtest::SinkingPower(0);
    ASSERT_TRUE(power) << "no yaw-0 strength sinks course 1";
    TitleRun run;
    // Course 2 is opened so that the second tap further down lands on a button that could
    // otherwise start a course.
    run.data().SetCourseUnlock(1);
    run.Launch();
    run.title()->OnClickPlayButton();
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
    run.Frames(2);
    engine::Scrollbar& bar = *run.select().scrollbarLevelSelect;
    // A position that no opening rule would produce, so finding it again later proves that it was
    // remembered.
    bar.SetValue(0.4f);
    // Starts the record afresh, so that it covers only the way from the level select to the course
    // and back.
    run.phases = {AppManager::currentGamePhase(run.world)};
    run.select().buttons()[0]->buttonLevel->Press();
    EXPECT_EQ(AppManager::currentSelectLevel(run.world), 0);
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::GameReady);
    EXPECT_FLOAT_EQ(run.data().scrollvalueOfLevelSelect, 0.4f);
    // A second tap during the fade, on another course, changes nothing.
    run.select().buttons()[1]->buttonLevel->Press();
    EXPECT_EQ(AppManager::currentSelectLevel(run.world), 0);
    // The controller exists before the fade has lifted, so both are waited for before the ball is
    // struck.
    ASSERT_TRUE(run.RunUntil([&] {
        return run.world.FindObjectOfType<game::GameController>() != nullptr &&
               !AppManager::Instance(run.world)->IsFading();
    }));
    EXPECT_EQ(run.gc().levelNum, 0);
    ASSERT_TRUE(run.Shoot({{0, *power}}));
    EXPECT_TRUE(run.gc().flagGameClear);
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::GameClear);
    run.gc().OnClickExit(true);
    ASSERT_TRUE(run.RunUntil([&] { return run.title() != nullptr && !AppManager::Instance(run.world)->IsFading(); }));
    EXPECT_EQ(run.world.activeSceneName(), "Title");
    EXPECT_EQ(AppManager::currentSelectLevel(run.world), 0);
    EXPECT_EQ(run.phases.front(), GamePhase::LevelSelect);
    EXPECT_EQ(run.phases.back(), GamePhase::Title);
    const std::vector<GamePhase> through{GamePhase::GameReady, GamePhase::GamePlay, GamePhase::GameClear};
    // Looks for the three phases directly one after another. Others may come before or after them,
    // but none in between.
    EXPECT_NE(std::search(run.phases.begin(), run.phases.end(), through.begin(), through.end()), run.phases.end());

    // The level select opens where the course was started from, with the new best.
    run.title()->OnClickPlayButton();
    run.Frames(2);
    EXPECT_FLOAT_EQ(run.select().scrollbarLevelSelect->value(), 0.4f);
    // Course 1 was sunk with a single shot, so its best is now 1.
    EXPECT_EQ(run.Text(run.select().buttons()[0]->textHitNum), "1");
}

// Two ways out of a course that must both end at the title: Next on index 99, where no course
// follows, and Exit on index 4 without a clear.
TEST(TitleFlow, NextAfterTheLastCourseAndExitFromThePauseMenuGoBackToTheTitle) {
    for (bool fromLastCourse : {true, false}) {
        SCOPED_TRACE(fromLastCourse);
        TitleRun run;
        run.data().SetCourseScore(0, 1);  // no first-play help
        run.Play(fromLastCourse ? 99 : 4);
        if (fromLastCourse) {
            run.gc().OnClickNext();
        } else {
            run.gc().OnClickExit(false);
        }
        ASSERT_TRUE(
            run.RunUntil([&] { return run.title() != nullptr && !AppManager::Instance(run.world)->IsFading(); }));
        // Exit means leaving the course, not closing the game.
        EXPECT_FALSE(run.world.quitRequested());
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
        // The title keeps the course the player came from as the selected one.
        EXPECT_EQ(AppManager::currentSelectLevel(run.world), fromLastCourse ? 99 : 4);
    }
}

// A course table that cannot be read: the course started from the level select says so
// and the player is taken back to the title, though the way back is asked for while the
// fade that brought them to the course is still lifting.
TEST(TitleFlow, ACourseFromADamagedTableShowsTheMessageAndEndsBackAtTheTitle) {
    // Declared before the run that reads from it, so the folder is still there until that run has
    // ended. The damaged table has to be in place before the game starts.
    playtest::TempDir content;
    playtest::MakeDamagedContent(content.path());
    TitleRun run(content.path());
    run.Launch();
    run.title()->OnClickPlayButton();
    run.Frames(2);
    run.select().buttons()[0]->buttonLevel->Press();
    // The course scene has to be seen first. Otherwise the next wait might be met by the title the
    // player is just leaving, and the way back would go untested.
    ASSERT_TRUE(run.RunUntil([&] { return run.world.activeSceneName() == "Game"; }));
    ASSERT_TRUE(run.RunUntil([&] { return run.title() != nullptr && !AppManager::Instance(run.world)->IsFading(); }))
        << "left on the course";
    EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
    const AppManager* app = AppManager::Instance(run.world);
    ASSERT_NE(app->dialogCommonMessage, nullptr);
    // The message belongs to the application manager and not to the course, so it is still open
    // after the course has gone and the player can read it on the title.
    EXPECT_TRUE(app->dialogCommonMessage->gameObject().activeInHierarchy());
    EXPECT_EQ(app->textDialogMessage->text, "The course data is damaged.");
}

}  // namespace
