#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace engine {
namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(EulerTest, AppliesZThenXThenY) {
    // z first: (1,0,0) -> (0,1,0); then x by 90: (0,1,0) -> (0,0,1); then y by 90: (0,0,1) -> (1,0,0).
    ExpectVec(EulerToQuat(Vec3(90, 90, 90)) * Vec3(1, 0, 0), Vec3(1, 0, 0));
    ExpectVec(EulerToQuat(Vec3(0, 90, 0)) * Vec3(0, 0, 1), Vec3(1, 0, 0));   // yaw right turns forward to +x
    ExpectVec(EulerToQuat(Vec3(90, 0, 0)) * Vec3(0, 0, 1), Vec3(0, -1, 0));  // pitch 90 looks down
}

TEST(EulerTest, RoundTripsIntoZeroTo360) {
    const Vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {-30, -45, -60}, {89, 179, 1}, {0, 0, 0}};
    for (Vec3 e : cases) {
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        const Quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsWorldPose) {
    World world;
    Transform& parent = world.CreateGameObject("p").transform();
    Transform& child = world.CreateGameObject("c", &parent).transform();
    parent.SetPosition(Vec3(1, 2, 3));
    parent.SetEulerAngles(Vec3(0, 90, 0));
    parent.SetLocalScale(Vec3(2, 2, 2));
    child.SetLocalPosition(Vec3(0, 0, 1));
    ExpectVec(child.position(), Vec3(3, 2, 3));  // local forward of a yawed, doubled parent is +x, twice as far
    ExpectVec(child.forward(), Vec3(1, 0, 0));
    ExpectVec(parent.InverseTransformPoint(child.position()), Vec3(0, 0, 1));

    const uint64_t before = child.changeStamp();
    parent.Translate(Vec3(0, 1, 0), Transform::Space::World);
    EXPECT_NE(child.changeStamp(), before);  // moving a parent moves the child in the world

    const Vec3 world0 = child.position();
    ASSERT_TRUE(child.SetParent(nullptr));
    ExpectVec(child.position(), world0);
    ExpectVec(child.localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(parent.SetParent(&parent));  // no cycles
}

TEST(TransformTest, FindByPath) {
    World world;
    GameObject& a = world.CreateGameObject("A");
    GameObject& b = world.CreateGameObject("B", &a.transform());
    GameObject& c = world.CreateGameObject("C", &b.transform());
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
    EXPECT_EQ(a.transform().Find("C"), nullptr);
    EXPECT_EQ(world.Find("A/B/C"), &c);
    b.SetActive(false);
    EXPECT_EQ(world.Find("A/B/C"), nullptr);
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());  // transform lookup sees inactive objects
}

TEST(TimeTest, FixedTicksCountWholeStepsAndClampLongFrames) {
    World world;
    world.time().SetFixedDeltaTime(0.006);
    int64_t total = 0;
    for (int i = 0; i < 600; ++i) {
        world.Tick(1.0 / 60.0);
    }
    total = world.time().fixedTicks();
    EXPECT_EQ(total, 1666);  // 10 s / 6 ms, no drift over 600 frames
    world.Tick(5.0);         // a stall is clamped to the maximum frame time (plus the 4 ms left over)
    EXPECT_EQ(world.time().fixedTicks() - total, 56);
    EXPECT_NEAR(world.time().deltaTime(), 1.0 / 3.0, 1e-9);
}

}  // namespace
}  // namespace engine
