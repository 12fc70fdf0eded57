#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// Turns its object about local y every physics step, as rotating course pieces do.
struct Spin : Component {
    float degreesPerSecond = 0;
    void FixedUpdate() override {
        transform().Rotate(Vec3(0, degreesPerSecond * static_cast<float>(world().time().deltaTime()), 0));
    }
};

TEST(KinematicTest, ARotatingKinematicPlateCarriesABallAStaticOneDoesNot) {
    struct Case {
        const char* name;
        bool kinematicBody;
    };
    for (const Case c : {Case{"kinematic", true}, Case{"static collider", false}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        BoxCollider& plate = s.Box("Plate", Vec3(0, -0.1f, 0), Vec3(6, 0.2f, 6));
        if (c.kinematicBody) plate.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
        Rigidbody& ball = s.Ball("Ball", Vec3(2, 0.25f, 0), 0.25f);
        s.RunSeconds(0.5);  // settle
        const Vec3 start = ball.position();
        plate.gameObject().AddComponent<Spin>().degreesPerSecond = 60;
        s.RunSeconds(1);
        const Vec3 moved = ball.position() - start;
        EXPECT_NEAR(ball.position().y, 0.25f, 0.01f) << "still on the plate";
        if (c.kinematicBody) {
            // Turning about +y by positive angles carries the point (2, 0, 0) towards -z.
            EXPECT_LT(moved.z, -0.1f);
            EXPECT_GT(glm::length(ball.velocity()), 0.1f);
        } else {
            // A collider without a body jumps to each new pose: it has no velocity to pass on.
            EXPECT_LT(glm::length(moved), 0.02f);
        }
    }
}

TEST(KinematicTest, MovePositionLiftsABallRestingOnTop) {
    PhysicsScene s;
    BoxCollider& door = s.Box("Door", Vec3(0, -0.5f, 0), Vec3(2, 1, 2));
    Rigidbody& body = door.gameObject().AddComponent<Rigidbody>();
    body.SetIsKinematic(true);
    Rigidbody& ball = s.Ball("Ball", Vec3(0, 0.25f, 0), 0.25f);
    s.RunSeconds(0.3);
    for (int i = 0; i < 200; ++i) {  // 1.2 s at 0.5 m/s
        body.MovePosition(body.position() + Vec3(0, 0.5f * kStep, 0));
        s.Step();
    }
    EXPECT_NEAR(door.transform().position().y, -0.5f + 0.6f, 1e-4f) << "the transform follows MovePosition";
    EXPECT_NEAR(body.velocity().y, 0.5f, 1e-3f) << "derived from the motion";
    EXPECT_NEAR(ball.position().y, 0.25f + 0.6f, 0.02f);
    EXPECT_NEAR(ball.velocity().y, 0.5f, 0.05f) << "rides along rather than being bumped up";
}

TEST(KinematicTest, AKinematicWallMovedByItsTransformPushesABall) {
    PhysicsScene s;
    s.Floor();
    BoxCollider& wall = s.Box("Wall", Vec3(-1, 0.5f, 0), Vec3(0.2f, 1, 2));
    wall.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Rigidbody& ball = s.Ball("Ball", Vec3(0, 0.25f, 0), 0.25f);
    s.RunSeconds(0.3);
    for (int i = 0; i < 250; ++i) {  // 1.5 s at 1 m/s: reaches the ball after ~0.65 m
        wall.transform().SetPosition(wall.transform().position() + Vec3(1.0f * kStep, 0, 0));
        s.Step();
    }
    EXPECT_GT(ball.position().x, wall.transform().position().x + 0.1f + 0.25f - 0.02f) << "in front of the wall";
    EXPECT_GE(ball.velocity().x, 0.95f);
}

}  // namespace
}  // namespace engine::test
