// Camera conversions headless: screen points, viewport points and rays must agree,
// and the view must put +x on the right of the screen.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The world must be declared first: members are initialised in order, and rs and cam are
// references to objects made through it. GoogleTest builds a new fixture per test, so changes to
// the camera or screen size do not carry over.
struct CameraFixture : ::testing::Test {
    engine::World world;
    engine::RenderSystem& rs = world.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
    engine::Camera& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();
};

TEST_F(CameraFixture, LooksAlongZWithXToTheRightAndYUp) {
    // A point on the view axis lands in the middle of the 540x960 screen, and z is the distance
    // ahead in world units, not a depth between 0 and 1.
    const Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 0, 10));
    EXPECT_NEAR(centre.x, 270, 1e-3);
    EXPECT_NEAR(centre.y, 480, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(1, 0, 10)).x, 270);
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 1, 10)).y, 480);
    EXPECT_LT(cam.WorldToScreenPoint(Vec3(0, 0, -5)).z, 0);  // behind the camera
}

TEST_F(CameraFixture, ScreenPointToRayPassesThroughTheProjectedPoint) {
    struct Case {
        Vec3 camPos, camEuler, point;
        int w, h;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {2, -1, 7}, 540, 960},
        {{0, 6, -9}, {35, 0, 0}, {-3, 0.5f, 4}, 540, 960},
        {{5, 2, 1}, {10, 250, 0}, {0, 0, 0}, 1920, 1080},
        {{-1, 3, 2}, {-20, 45, 15}, {3, 1, 8}, 100, 100},
    };
    for (const Case& c : cases) {
        rs.SetScreenSize(c.w, c.h);
        cam.transform().SetPosition(c.camPos);
        cam.transform().SetEulerAngles(c.camEuler);
        const Vec3 s = cam.WorldToScreenPoint(c.point);
        ASSERT_GT(s.z, 0);
        const engine::Ray ray = cam.ScreenPointToRay(Vec2(s));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
        // Distance from the point to the ray's line.
        const Vec3 toPoint = c.point - ray.origin;
        // With a direction of length 1, the dot product is the distance along the ray to the spot
        // nearest the point. Subtracting that stretch leaves the sideways miss.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f) << "case at " << c.camPos.x;
        // s still carries the distance ahead in z, which is what lets a screen point lead back to
        // a single world point.
        const Vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_LT(glm::length(back - c.point), 1e-3f);
    }
}

TEST_F(CameraFixture, ViewportAndScreenRoundTripInsideTheCameraRect) {
    // The rect is x, y, width and height as fractions of the screen. Its lower left corner is 540
    // * 0.5 = 270 and 960 * 0.25 = 240, and its centre is 270 + 135 = 405 and 240 + 240 = 480.
    cam.rect = engine::Vec4(0.5f, 0.25f, 0.5f, 0.5f);
    const Vec3 screen = cam.ViewportToScreenPoint(Vec3(0, 0, 3));
    EXPECT_NEAR(screen.x, 270, 1e-3);
    EXPECT_NEAR(screen.y, 240, 1e-3);
    EXPECT_NEAR(screen.z, 3, 1e-6);
    const Vec3 vp = cam.ScreenToViewportPoint(Vec3(405, 480, 1));
    EXPECT_NEAR(vp.x, 0.5f, 1e-5);
    EXPECT_NEAR(vp.y, 0.5f, 1e-5);
    // The centre of the rect looks straight ahead.
    const engine::Ray r = cam.ScreenPointToRay(Vec2(405, 480));
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5);
}

TEST_F(CameraFixture, MainIsTheEnabledCameraTaggedMainCamera) {
    // The camera is already enabled here but has no tag, so main must return null and not fall
    // back to it.
    EXPECT_EQ(engine::Camera::main(world), nullptr);
    cam.gameObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(world), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(world), nullptr);
}

}  // namespace
