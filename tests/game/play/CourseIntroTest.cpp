// The opening of every course in the real "Game" scene, headless: the course camera's own
// framing takes in the whole course and its flag on the screen shapes the game meets, a
// course whose flag the tee view cannot show opens with the look at the course, the look
// ends by itself, by a tap or by a key without shooting or pressing anything, a restart
// opens on the tee, and a line played by the shot bot gives the same trajectory with and
// without the look.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/CourseIntro.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"
#include "game/play/TrajectoryHash.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using engine::Vec3;

struct Screen {
    const char* name;
    int width, height;
};
const Screen kScreens[] = {{"portrait", 540, 960}, {"tall", 540, 1170}, {"landscape", 960, 540}};

boot::BootOptions Shaped(const playtest::fs::path& data, int width, int height) {
    boot::BootOptions o = playtest::HeadlessIn(data);
    o.platform.screenWidth = width;
    o.platform.screenHeight = height;
    return o;
}

// The course camera placed on the course's framing, as the course view opens.
engine::Camera& CourseViewAtFraming(engine::World& world) {
    game::GameController& gc = *world.FindObjectOfType<game::GameController>();
    if (gc.courseIntro != nullptr) gc.courseIntro->Skip();  // the look ends on the framing
    engine::GameObject* go = gc.cameraArray[1];
    auto* orbit = go->GetComponent<game::CameraController>();
    go->SetActive(true);
    orbit->SetCameraPosition();
    orbit->LookTarget();
    return *go->GetComponent<engine::Camera>();
}

// Every corner of every drawn part of the course's pieces, in world space.
std::vector<Vec3> PieceCorners(engine::World& world) {
    std::vector<Vec3> corners;
    std::vector<engine::GameObject*> pieces = world.FindGameObjectsWithTag("CoursePrefab");
    if (engine::GameObject* tee = world.FindWithTag("start")) pieces.push_back(tee);
    for (engine::GameObject* piece : pieces) {
        for (engine::MeshRenderer* r : piece->GetComponentsInChildren<engine::MeshRenderer>(false)) {
            const engine::Bounds b = r->worldBounds();
            const Vec3 lo = b.min(), hi = b.max();
            for (int i = 0; i < 8; ++i) {
                corners.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            }
        }
    }
    return corners;
}

// The course view takes in the whole course, so on a long one the flag stands smaller than
// the tee view is asked to show it; this is as small as it may get (about 20 pixels of 960).
constexpr float kCourseViewFlagHeight = 0.02f;

TEST(CourseFraming, TheCourseViewTakesInEveryPieceAndTheFlagOnEveryScreenShape) {
    for (const Screen& s : kScreens) {
        playtest::TempDir dir;
        boot::Game app(Shaped(dir.path() / "data", s.width, s.height));
        ASSERT_TRUE(app.Start()) << app.error();
        engine::World& world = app.world();
        for (int level = 0; level < 100; ++level) {
            game::AppManager::currentSelectLevel(world) = level;
            ASSERT_TRUE(world.LoadSceneImmediate("Game"));
            app.Frame();
            engine::Camera& cam = CourseViewAtFraming(world);
            int outside = 0;
            Vec3 worst(0.5f);
            for (const Vec3& p : PieceCorners(world)) {
                const Vec3 vp = cam.WorldToViewportPoint(p);
                if (vp.z <= 0 || vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) {
                    ++outside;
                    worst = vp;
                }
            }
            EXPECT_EQ(outside, 0) << s.name << " course " << level + 1 << ": a piece corner lies at viewport ("
                                  << worst.x << ", " << worst.y << ", " << worst.z << ")";
            EXPECT_TRUE(game::CourseIntro::FlagInSight(world, cam, kCourseViewFlagHeight))
                << s.name << " course " << level + 1 << ": the course view does not show the flag";
        }
    }
}

// The courses whose flag the tee view misses, and one of them to try the look on.
std::vector<int> HiddenFlagCourses() {
    static std::vector<int> found;
    if (!found.empty()) return found;
    playtest::GameRun run;
    run.data().SetCourseScore(0, 1);
    for (int level = 0; level < 100; ++level) {
        run.session->lastPlayedLevel = -1;
        run.Play(level);
        if (run.gc().courseIntro != nullptr && run.gc().courseIntro->IsPlaying()) found.push_back(level);
    }
    return found;
}

TEST(CourseOpening, EveryCourseShowsItsFlagFromTheTeeOrOpensWithTheLook) {
    playtest::GameRun run;
    run.data().SetCourseScore(0, 1);
    int looks = 0;
    for (int level = 0; level < 100; ++level) {
        game::AppManager::currentSelectLevel(run.world) = level;
        ASSERT_TRUE(run.world.LoadSceneImmediate("Game"));
        run.Frames(1);
        game::GameController& gc = run.gc();
        const bool look = gc.courseIntro != nullptr && gc.courseIntro->IsPlaying();
        looks += look;
        if (look) {
            EXPECT_TRUE(gc.cameraArray[1]->activeSelf()) << "course " << level + 1;
            EXPECT_FALSE(gc.cameraArray[0]->activeSelf()) << "course " << level + 1;
            continue;
        }
        // The ball view the player starts on: the rig has taken the tee's aim by now.
        engine::GameObject* cam = run.world.FindWithTag("cam");
        ASSERT_NE(cam, nullptr) << "course " << level + 1;
        EXPECT_TRUE(game::CourseIntro::FlagInSight(run.world, *cam->GetComponent<engine::Camera>()))
            << "course " << level + 1 << " opens on a tee view without its flag and without the look";
    }
    EXPECT_GT(looks, 0) << "no course needs the look, so this test shows nothing";
}

struct Ending {
    const char* name;
    void (*act)(playtest::GameRun&);
};

void TapOnTheBall(playtest::GameRun& run) {
    // Where the ball will be on the screen once the ball view is back: a press there must
    // end the look and nothing else.
    run.input->InjectClick(engine::Vec2(270, 300));
}
void PressSpace(playtest::GameRun& run) {
    run.input->QueueKey(engine::Key::Space, true);
    run.Frames(1);
    run.input->QueueKey(engine::Key::Space, false);
}
void PressReturn(playtest::GameRun& run) {
    run.input->QueueKey(engine::Key::Return, true);
    run.Frames(1);
    run.input->QueueKey(engine::Key::Return, false);
}
void Wait(playtest::GameRun& run) {
    run.Frames(
        int((game::CourseIntro::kFlagSeconds + game::CourseIntro::kSwingSeconds + game::CourseIntro::kHoldSeconds) *
            60) +
        2);
}

class LookEnds : public ::testing::TestWithParam<Ending> {};

TEST_P(LookEnds, TheBallViewComesBackWithNoStrokeNoMotionAndNoButtonPressed) {
    const std::vector<int> hidden = HiddenFlagCourses();
    ASSERT_FALSE(hidden.empty());
    playtest::GameRun run;
    run.data().SetCourseScore(0, 1);
    run.Play(hidden.front());
    game::GameController& gc = run.gc();
    ASSERT_NE(gc.courseIntro, nullptr);
    ASSERT_TRUE(gc.courseIntro->IsPlaying());
    EXPECT_FALSE(gc.panelCameraSwitch->activeSelf()) << "the course view's button shows during the look";
    ASSERT_NE(run.world.Find("HUD/CourseIntro"), nullptr);
    const Vec3 ballAt = gc.myBall->transform().position();
    const auto* orbit = gc.cameraArray[1]->GetComponent<game::CameraController>();

    GetParam().act(run);
    run.Frames(3);

    EXPECT_FALSE(gc.courseIntro->IsPlaying());
    EXPECT_TRUE(gc.cameraArray[0]->activeSelf()) << "the ball view is not back";
    EXPECT_FALSE(gc.cameraArray[1]->activeSelf());
    EXPECT_TRUE(gc.panelCameraSwitch->activeSelf());
    EXPECT_EQ(run.world.Find("HUD/CourseIntro"), nullptr) << "the press catcher outlived the look";
    EXPECT_FALSE(gc.flagCameraSwitch) << "the key that ended the look also switched the view";
    EXPECT_EQ(gc.startPiece->hits, 0);
    EXPECT_FALSE(gc.myBall->flagDragStart);
    // It only settles on the tee's mat, a few millimetres, look or no look.
    EXPECT_LT(glm::length(gc.myBall->transform().position() - ballAt), 0.02f);
    EXPECT_FLOAT_EQ(orbit->azimuth,
                    180 + gc.cameraArray[1]->GetComponent<game::CameraController>()->targetTransform->eulerAngles().y)
        << "the course view must open on the course's framing, not where the look stopped";

    // The player putts at once: the look left nothing in the way.
    ASSERT_TRUE(run.Shoot({playtest::Tap()}));
    EXPECT_EQ(gc.startPiece->hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, LookEnds,
                         ::testing::Values(Ending{"Tap", TapOnTheBall}, Ending{"Space", PressSpace},
                                           Ending{"Return", PressReturn}, Ending{"Wait", Wait}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CourseOpening, TheLookStartsCloseOnTheFlagEndsOnTheFramingAndARestartOpensOnTheTee) {
    const std::vector<int> hidden = HiddenFlagCourses();
    ASSERT_FALSE(hidden.empty());
    // The course view as it opens when no look runs: the framing the look must end on.
    playtest::GameRun plain;
    plain.data().SetCourseScore(0, 1);
    plain.session->lastPlayedLevel = hidden.front();
    plain.Play(hidden.front());
    ASSERT_EQ(plain.gc().courseIntro, nullptr);
    const auto& framing = *plain.gc().cameraArray[1]->GetComponent<game::CameraController>();

    playtest::GameRun run;
    run.data().SetCourseScore(0, 1);
    run.Play(hidden.front());
    game::GameController& gc = run.gc();
    ASSERT_NE(gc.courseIntro, nullptr);
    auto& orbit = *gc.cameraArray[1]->GetComponent<game::CameraController>();
    auto& cam = *gc.cameraArray[1]->GetComponent<engine::Camera>();
    EXPECT_NEAR(framing.azimuth - orbit.azimuth, game::CourseIntro::kSwingDegrees, 1.0f)
        << "the swing starts off the framing";
    EXPECT_TRUE(game::CourseIntro::FlagInSight(run.world, cam, 0.15f)) << "the look does not open close on the flag";

    run.Frames(int((game::CourseIntro::kFlagSeconds + game::CourseIntro::kSwingSeconds) * 60) + 2);
    ASSERT_TRUE(gc.courseIntro->IsPlaying()) << "the hold on the framing is missing";
    EXPECT_NEAR(orbit.azimuth, framing.azimuth, 0.01f);
    EXPECT_NEAR(orbit.radius, framing.radius, 0.01f);
    EXPECT_NEAR(orbit.cameraY, framing.cameraY, 0.01f);
    EXPECT_LT(glm::length(orbit.targetTransform->position() - framing.targetTransform->position()), 0.01f);

    gc.courseIntro->Skip();
    EXPECT_EQ(orbit.targetTransform, &run.world.Find("CameraTarget(Clone)")->transform())
        << "the course view circles the look's own point after it";

    // The same course again, as the retry button loads it: straight to the tee.
    ASSERT_TRUE(run.world.LoadSceneImmediate("Game"));
    run.Frames(1);
    EXPECT_EQ(run.gc().courseIntro, nullptr);
    EXPECT_TRUE(run.gc().cameraArray[0]->activeSelf());
}

TEST(CourseOpening, TheShotBotsLineGivesTheSameTrajectoryWithAndWithoutTheLook) {
    const std::vector<int> hidden = HiddenFlagCourses();
    ASSERT_FALSE(hidden.empty());
    for (int level : hidden) {
        const auto shots = playtest::ClearingShots(level);
        ASSERT_TRUE(shots) << "course " << level + 1;
        uint64_t hashes[2] = {0, 0};
        int64_t frames[2] = {0, 0};
        for (int withLook = 0; withLook < 2; ++withLook) {
            playtest::GameRun run;
            run.data().SetCourseScore(0, 1);
            const auto& hasher = run.world.AddSystem<game::TrajectoryHash>();
            if (!withLook) run.session->lastPlayedLevel = level;
            run.Play(level);
            EXPECT_EQ(run.gc().courseIntro != nullptr, bool(withLook)) << "course " << level + 1;
            ASSERT_TRUE(run.Shoot(*shots)) << "course " << level + 1;
            EXPECT_TRUE(run.gc().flagGameClear) << "course " << level + 1;
            hashes[withLook] = hasher.hash();
            frames[withLook] = run.world.time().frameCount();
        }
        EXPECT_EQ(hashes[0], hashes[1]) << "course " << level + 1 << ": the look changed the play";
        EXPECT_EQ(frames[0], frames[1]) << "course " << level + 1;
    }
}

}  // namespace
