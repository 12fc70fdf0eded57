/*
 * Exercises two cameras frame by frame: the rig that follows the ball and fades course pieces
 * standing in its view, and the controller that orbits a target. The BallScene tests put their
 * pieces in the world first, call Build, and then alternate between changing something and running
 * frames before they check alpha, heading or position. The CourseCamera tests set up a smaller
 * world of their own, with just a target and a camera, and compare the result with positions
 * worked out by hand.
 */
#include <cmath>

#include "engine/core/MathTypes.h"
#include "game/play/CameraController.h"
#include "tests/game/play/BallFixture.h"

namespace {

using engine::Vec3;

// Needs a MeshRenderer on the object itself; the pointer is not checked.
float Alpha(const engine::GameObject& go) { return go.GetComponent<engine::MeshRenderer>()->material.color.a; }

}  // namespace

// ---- ball camera rig ----

TEST_F(BallScene, RigFadesExactlyThePieceBetweenCameraAndBall) {
    // The wall spans x -2 to 2 and so crosses the line at x = 0, while the second box covers only
    // 5.5 to 6.5 and stays clear of it.
    engine::GameObject& wall = Box("Wall", {0, 1, -2.5f}, {4, 2, 0.3f}, "CoursePrefab");
    engine::GameObject& aside = Box("WallAside", {6, 1, -2.5f}, {1, 2, 0.3f}, "CoursePrefab");
    wall.GetComponent<engine::MeshRenderer>()->material.color = {0.8f, 0.5f, 0.3f, 1};
    Build();
    // No frame is run between Build and this check, so the fade must already be in place when
    // Build returns.
    EXPECT_FLOAT_EQ(Alpha(wall), 0);
    EXPECT_FLOAT_EQ(Alpha(aside), 1);
    // Only the alpha moves: the piece keeps its colour.
    EXPECT_EQ(Vec3(wall.GetComponent<engine::MeshRenderer>()->material.color), Vec3(0.8f, 0.5f, 0.3f));

    // Half a turn takes the camera to the other side of the ball, so the wall no longer stands
    // between them and must become opaque again.
    rig->SetCameraRotationEuler({0, 180, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(wall), 1);
    rig->SetCameraRotationEuler({0, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(wall), 0);

    const size_t listed = rig->courseObjList.size();
    // The wall reference dangles from here on, so the remaining checks use only the other box and
    // the list size.
    world.DestroyImmediate(wall);
    Frames(2);  // the freed piece is skipped
    EXPECT_EQ(rig->courseObjList.size(), listed - 1);
    EXPECT_FLOAT_EQ(Alpha(aside), 1);
}

// With the ball and the camera still, the fade must still follow the pieces: one that
// moves into the line, one that moves out of it, one that is switched off.
TEST_F(BallScene, RigFadesAgainWhenAPieceMovesWhileBallAndCameraRest) {
    engine::GameObject& door = Box("Door", {6, 1, -2.5f}, {3, 2, 0.3f}, "CoursePrefab");
    engine::GameObject& wall = Box("Wall", {0, 1, -2.5f}, {3, 2, 0.3f}, "CoursePrefab");
    Build();
    Frames(5);
    // An assertion, because the rest of the test means nothing if the ball's own motion could
    // trigger a new fade.
    ASSERT_LT(glm::length(body->velocity()), 1e-3f) << "the ball rests";
    EXPECT_FLOAT_EQ(Alpha(door), 1);
    EXPECT_FLOAT_EQ(Alpha(wall), 0);
    door.transform().SetPosition({0, 1, -1.5f});   // into the line
    wall.transform().SetPosition({-6, 1, -2.5f});  // out of it
    Frames(2);
    EXPECT_FLOAT_EQ(Alpha(door), 0);
    EXPECT_FLOAT_EQ(Alpha(wall), 1);
    // The door is switched off while still in the line, so when it comes back on it must fade
    // without having moved, even though the wall now stands in the line too.
    door.SetActive(false);
    Frames(2);
    wall.transform().SetPosition({0, 1, -2.5f});
    Frames(2);
    EXPECT_FLOAT_EQ(Alpha(wall), 0);
    door.SetActive(true);
    Frames(2);
    EXPECT_FLOAT_EQ(Alpha(door), 0);
}

TEST_F(BallScene, RigFadesOnlyTheChildThatBlocks) {
    engine::GameObject& piece = world.CreateGameObject("Piece");
    piece.SetTag("CoursePrefab");
    piece.transform().SetPosition({0, 0, -2.5f});
    piece.AddComponent<engine::MeshRenderer>().SetPrimitive("box");
    engine::GameObject& blocker = Box("Blocker", {0, 1, -2.5f}, {3, 2, 0.3f}, "Untagged", &piece.transform());
    engine::GameObject& side = Box("Side", {5, 1, -2.5f}, {1, 2, 0.3f}, "Untagged", &piece.transform());
    // The cap is given a renderer only and hangs under the blocker: it must fade along with its
    // parent, while the sibling and the tagged root keep their alpha.
    engine::GameObject& cap = world.CreateGameObject("Cap", &blocker.transform());
    cap.AddComponent<engine::MeshRenderer>().SetPrimitive("box");
    Build();
    EXPECT_FLOAT_EQ(Alpha(blocker), 0);
    EXPECT_FLOAT_EQ(Alpha(cap), 0);
    EXPECT_FLOAT_EQ(Alpha(side), 1);
    EXPECT_FLOAT_EQ(Alpha(piece), 1);
}

// Same place and size as the door-sized wall that fades in the test above, but without the
// CoursePrefab tag, so the tag alone makes the difference.
TEST_F(BallScene, RigIgnoresUntaggedBlockers) {
    engine::GameObject& post = Box("Post", {0, 1, -2.5f}, {3, 2, 0.3f});
    Build();
    EXPECT_FLOAT_EQ(Alpha(post), 1);
}

// The rig turns by -angle x sensitivity degrees per second once |angle| exceeds 1.
TEST_F(BallScene, RigTurnsOnlyBeyondTheDeadAngle) {
    Build();
    for (const float angle : {0.5f, 1.0f, -1.0f, 1.5f, -4.0f, 10.0f}) {
        SCOPED_TRACE(angle);
        // Resets the heading for each case, so that turns do not add up from one angle to the
        // next.
        rig->SetCameraRotationEuler({0, 100, 0});
        rig->angle = angle;
        Frames(30);
        // Thirty frames make half a second, hence 0.5. An angle of -4 gives 100 + 2 x sensitivity,
        // while exactly 1 or -1 still leaves the heading at 100.
        const float expected = std::fabs(angle) > 1 ? 100 - angle * rig->sensitivity * 0.5f : 100;
        EXPECT_NEAR(rig->AngleY(), engine::Repeat360(expected), 1e-2f);
    }
}

TEST_F(BallScene, RigFollowsTheBallAndFreezesInTheCup) {
    // Has to exist before Build: its yaw of 90 is the heading the rig is expected to start with.
    engine::GameObject& point = world.CreateGameObject("BallPoint");
    point.transform().SetEulerAngles({0, 90, 0});
    Build();
    EXPECT_NEAR(rig->AngleY(), 90, 1e-3f);
    EXPECT_EQ(rig->courseObjList.front(), &tee->gameObject());
    body->SetVelocity({0, 0, 3});
    Frames(10);
    EXPECT_LT(glm::length(rig->transform().position() - ballObject->transform().position()), 1e-5f);

    tee->inHole = true;
    const Vec3 frozen = rig->transform().position();
    // Well beyond the dead angle, so the rig would turn if the cup did not hold its heading as
    // well as its position.
    rig->angle = 10;
    Frames(10);
    EXPECT_EQ(rig->transform().position(), frozen);
    EXPECT_NEAR(rig->AngleY(), 90, 1e-3f);
}

TEST_F(BallScene, RigEulerAnglesAndCameraSwitch) {
    Build();
    rig->SetCameraRotationEuler({0, -30, 0});
    // Angles read back in the 0 to 360 range, so -30 returns as 330.
    EXPECT_NEAR(rig->GetCameraRotationEuler().y, 330, 1e-3f);
    EXPECT_NEAR(rig->AngleY(), 330, 1e-3f);
    rig->SetCameraEnabled(false);
    EXPECT_FALSE(cam->enabled());
    rig->SetCameraEnabled(true);
    EXPECT_TRUE(cam->enabled());
}

TEST_F(BallScene, RigCameraLooksDownAtTheBallFromBehind) {
    Build();
    const Vec3 toBall = ballObject->transform().position() - cam->transform().position();
    EXPECT_LT(cam->transform().position().z, ballObject->transform().position().z);
    EXPECT_GT(cam->transform().position().y, ballObject->transform().position().y + 1);
    // A dot product above 0.95 keeps the ball within about 18 degrees of the view axis.
    EXPECT_GT(glm::dot(glm::normalize(toBall), cam->transform().forward()), 0.95f);
    // The ball sits in the lower half of a portrait screen, the course ahead above it.
    const Vec3 vp = cam->WorldToViewportPoint(ballObject->transform().position());
    EXPECT_NEAR(vp.x, 0.5f, 1e-3f);
    EXPECT_GT(vp.y, 0.15f);
    EXPECT_LT(vp.y, 0.45f);
}

// ---- course camera ----

struct CourseCamera : ::testing::Test {
    engine::World world;
    // The world owns the objects behind these three pointers; SetUp fills them anew for each test.
    engine::GameObject* target = nullptr;
    game::CameraController* cc = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        world.time().SetFixedDeltaTime(0.006);
        world.AddSystem<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>(), 540, 960);
        target = &world.CreateGameObject("CameraTarget(Clone)");
        // Off the origin on purpose, so an orbit that ignored the target's position would fail.
        // With radius 5 and cameraY 3, azimuth 0 puts the camera at (1, 3, 7).
        target->transform().SetPosition({1, 0, 2});
        engine::GameObject& go = world.CreateGameObject("CourseCamera");
        camera = &go.AddComponent<engine::Camera>();
        cc = &go.AddComponent<game::CameraController>();
        cc->targetTransform = &target->transform();
        cc->radius = 5;
        cc->cameraY = 3;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
    }
    Vec3 Position() const { return cc->transform().position(); }
};

// With elevation 0 the goal points lie on a circle round the target; otherwise the x
// extent shrinks by cos(elevation).
TEST_F(CourseCamera, OrbitIsACircleOrANarrowedEllipse) {
    struct Case {
        float elevation, azimuth;
        Vec3 position;
    };
    // The expected x is 1 + 5 sin(azimuth) cos(elevation) and z is 2 + 5 cos(azimuth). For
    // elevation 60 and azimuth 90 that is 1 + 5 x 1 x 0.5 = 3.5 and 2. Height stays at cameraY
    // throughout.
    for (const Case c : {Case{0, 0, {1, 3, 7}}, Case{0, 90, {6, 3, 2}}, Case{0, 225, {1 - 3.5355f, 3, 2 - 3.5355f}},
                         Case{60, 90, {3.5f, 3, 2}}, Case{60, 0, {1, 3, 7}}, Case{60, 270, {-1.5f, 3, 2}}}) {
        // The sum is enough to name a case, since all six sums differ; a new case should keep it
        // so.
        SCOPED_TRACE(c.elevation + c.azimuth);
        cc->elevation = c.elevation;
        cc->azimuth = c.azimuth;
        Frames(1);
        EXPECT_NEAR(glm::length(Position() - c.position), 0, 1e-3f);
        EXPECT_GT(glm::dot(cc->transform().forward(), glm::normalize(Vec3(1, 0, 2) - Position())), 0.9999f);
    }
}

TEST_F(CourseCamera, RotateAngleOrbitsPerPhysicsStep) {
    cc->rotateAngle = 30;
    Frames(60);
    // A 60 Hz frame does not hold a whole number of 0.006 s steps, so the steps really taken are
    // counted. Each adds 0.006 x 30 = 0.18 degrees, about 30 degrees over the second.
    const float steps = static_cast<float>(world.time().fixedTicks());
    EXPECT_NEAR(cc->azimuth, steps * 0.006f * 30, 1e-3f);
    cc->rotateAngle = 0;
    const float held = cc->azimuth;
    Frames(10);
    EXPECT_FLOAT_EQ(cc->azimuth, held);
}

TEST_F(CourseCamera, LockedAzimuthFollowsTheTargetsYawAndHeight) {
    target->transform().SetPositionAndRotation({1, 1, 2}, engine::EulerToQuat({0, 30, 0}));
    cc->isLockAzimuth = true;
    Frames(1);
    // A yaw of 30 must give an azimuth a quarter turn further on, and the target's height of 1
    // must replace the cameraY of 3 from SetUp with 1.8.
    EXPECT_NEAR(cc->azimuth, 120, 1e-3f);
    EXPECT_NEAR(cc->cameraY, 1.8f, 1e-5f);
    EXPECT_NEAR(Position().y, 1.8f, 1e-5f);
}

TEST_F(CourseCamera, PositionBlendSettlesOnTheGoal) {
    cc->transform().SetPosition({20, 20, 20});
    cc->isPositionLerp = true;
    cc->positionLerpSpeed = 0.5f;
    Frames(3);
    const Vec3 goal(1, 3, 7);
    EXPECT_GT(glm::length(Position() - goal), 1);  // still on its way
    // At speed 0.5 the blend needs 2 seconds; 3 + 120 frames are 2.05 seconds, so a shorter run
    // would check too early.
    Frames(120);                                   // past 1 / speed seconds: on the goal every step
    EXPECT_LT(glm::length(Position() - goal), 1e-4f);
}

TEST_F(CourseCamera, ShakeMovesTheAimAndEnds) {
    Frames(1);
    cc->CameraShake(0.5f, 0.3f, 20, 0.5f);
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        EXPECT_LE(std::fabs(cc->shakeAdjust.x), 0.5f);
        EXPECT_LE(std::fabs(cc->shakeAdjust.y), 0.3f);
        // Keeps the largest offset seen, because a single frame may catch the shake near zero; the
        // check after the loop rules out a shake that never moves.
        most = std::max(most, glm::length(cc->shakeAdjust));
    }
    EXPECT_GT(most, 0.2f);
    Frames(30);
    // Compared exactly: the offset must be reset to zero, not merely fade towards it, and the aim
    // must be back on the target.
    EXPECT_EQ(cc->shakeAdjust, Vec3(0));
    EXPECT_GT(glm::dot(cc->transform().forward(), glm::normalize(Vec3(1, 0, 2) - Position())), 0.9999f);
}

TEST_F(CourseCamera, NoTargetNoMotionAndSolidClear) {
    cc->targetTransform = nullptr;
    // A turning speed is set so that the unchanged azimuth shows the whole update is skipped
    // without a target, not just the move.
    cc->rotateAngle = 40;
    cc->transform().SetPosition({9, 9, 9});
    Frames(10);
    EXPECT_EQ(Position(), Vec3(9, 9, 9));
    EXPECT_FLOAT_EQ(cc->azimuth, 0);
    cc->SetSolid({0.1f, 0.2f, 0.3f, 1});
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, engine::Vec4(0.1f, 0.2f, 0.3f, 1));
    cc->SetCameraEnabled(false);
    EXPECT_FALSE(camera->enabled());
}
