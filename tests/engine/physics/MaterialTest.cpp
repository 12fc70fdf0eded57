#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine::test {
namespace {

using M = PhysicMaterialCombine;

TEST(PhysicMaterialTest, CombineModesAndTheirPriority) {
    struct Case {
        M a, b;
        float expected;
    };
    // Values 0.8 and 0.2: Average 0.5, Minimum 0.2, Multiply 0.16, Maximum 0.8.
    const Case cases[] = {
        {M::Average, M::Average, 0.5f},   {M::Minimum, M::Minimum, 0.2f},  {M::Multiply, M::Multiply, 0.16f},
        {M::Maximum, M::Maximum, 0.8f},   {M::Average, M::Minimum, 0.2f},  {M::Maximum, M::Average, 0.8f},
        {M::Minimum, M::Multiply, 0.16f}, {M::Multiply, M::Maximum, 0.8f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CombineMaterialValue(0.8f, c.a, 0.2f, c.b), c.expected)
            << static_cast<int>(c.a) << " with " << static_cast<int>(c.b);
        EXPECT_FLOAT_EQ(CombineMaterialValue(0.2f, c.b, 0.8f, c.a), c.expected) << "order of the sides";
    }
}

TEST(PhysicMaterialTest, FrictionUsesStaticWhileStickingAndDynamicWhileSliding) {
    PhysicMaterial a, b;
    a.staticFriction = 1.0f;
    a.dynamicFriction = 0.4f;
    b.staticFriction = 0.6f;
    b.dynamicFriction = 0.2f;
    EXPECT_FLOAT_EQ(CombinedFriction(a, b, false), 0.8f);
    EXPECT_FLOAT_EQ(CombinedFriction(a, b, true), 0.3f);
}

// Drops a ball whose lowest point starts `height` above a floor and returns the highest
// its lowest point gets after the first contact.
float ReboundHeight(float height, float ballBounce, M ballMode, float floorBounce, M floorMode) {
    PhysicsScene s;
    BoxCollider& floor = s.Floor();
    floor.material().bounciness = floorBounce;
    floor.material().bounceCombine = floorMode;
    const float r = 0.25f;
    Rigidbody& ball = s.Ball("Ball", Vec3(0, height + r, 0), r);
    auto& collider = *ball.gameObject().GetComponent<SphereCollider>();
    collider.material().bounciness = ballBounce;
    collider.material().bounceCombine = ballMode;

    bool touched = false;
    float apex = 0;
    for (int i = 0; i < 3000; ++i) {
        s.Step();
        const float bottom = ball.position().y - r;
        if (!touched) {
            touched = bottom < 0.01f;
            continue;
        }
        apex = std::max(apex, bottom);
        if (ball.velocity().y < 0 && bottom < apex - 0.001f) break;  // on its way down again
    }
    EXPECT_TRUE(touched);
    return apex;
}

TEST(BounceTest, ReboundHeightsFollowTheCombinedBounciness) {
    struct Case {
        const char* name;
        M ballMode, floorMode;
        float combined;
    };
    // Ball 0.8, floor 0.2. A drop from h rebounds to e^2 h.
    const Case cases[] = {
        {"average", M::Average, M::Average, 0.5f},
        {"minimum", M::Minimum, M::Average, 0.2f},
        {"multiply", M::Average, M::Multiply, 0.16f},
        {"maximum", M::Maximum, M::Minimum, 0.8f},
    };
    const float h = 2.0f;
    for (const Case& c : cases) {
        const float expected = c.combined * c.combined * h;
        const float apex = ReboundHeight(h, 0.8f, c.ballMode, 0.2f, c.floorMode);
        EXPECT_NEAR(apex, expected, 0.01f + 0.03f * expected) << c.name;
    }
}

TEST(BounceTest, ContactsSlowerThanTheBounceThresholdDoNotBounce) {
    // 0.15 m gives an impact speed of 1.7 m/s, under the default 2 m/s.
    EXPECT_LT(ReboundHeight(0.15f, 1.0f, M::Maximum, 1.0f, M::Maximum), 0.005f);
    // From 0.3 m (2.4 m/s) the same materials bounce nearly all the way back.
    EXPECT_GT(ReboundHeight(0.3f, 1.0f, M::Maximum, 1.0f, M::Maximum), 0.25f);
}

}  // namespace
}  // namespace engine::test
