/*
 * Checks how a Rigidbody moves and how colliders attach to it: friction, force and torque modes,
 * damping, gravity, poses set by code, scale and resting heights. The tests set up a body in a
 * fresh PhysicsScene, advance it in fixed 0.006 s steps and compare the result with values worked
 * out by hand. Forces and torques are queued and take effect in the next step, whereas velocities
 * set directly can be read back at once. Many expectations depend on the integration order,
 * velocity before position, so a change to the solver's stepping shows up here first.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

TEST(RigidbodyTest, BallOnAPlaneWithFrictionComesToRest) {
    struct Case {
        const char* name;
        bool friction;
    };
    for (const Case c : {Case{"friction", true}, Case{"frictionless", false}}) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        BoxCollider& floor = s.Floor();
        Rigidbody& ball = s.Ball("Ball", Vec3(0, 0.5f, 0));
        ball.SetAngularDrag(2.0f);  // rolling loses energy only through angular drag
        ball.SetVelocity(Vec3(2, 0, 0));
        if (!c.friction) {
            // Averaging would leave half of the ball's own friction in play; with Minimum the
            // floor's 0 wins.
            floor.material().staticFriction = floor.material().dynamicFriction = 0;
            floor.material().frictionCombine = PhysicMaterialCombine::Minimum;
        }
        // The frictionless ball covers about 30 m in this time and stays on the floor, which
        // reaches 50 m from the centre.
        s.RunSeconds(15);
        EXPECT_NEAR(ball.position().y, 0.5f, 0.01f) << "on the plane, not in it";
        if (c.friction) {
            // Friction turns the slide into rolling, angular drag slows the roll, and the
            // ball falls asleep where it stops.
            EXPECT_TRUE(ball.IsSleeping());
            EXPECT_EQ(ball.velocity(), Vec3(0.0f));
            EXPECT_GT(ball.position().x, 2.0f);
            const Vec3 restedAt = ball.position();
            s.RunSeconds(1);
            // Exact equality is intended: a sleeping body is not integrated, so not even rounding
            // may shift it.
            EXPECT_EQ(ball.position(), restedAt);
        } else {
            EXPECT_NEAR(ball.velocity().x, 2.0f, 1e-3f) << "nothing slows a frictionless slide";
            EXPECT_NEAR(glm::length(ball.angularVelocity()), 0.0f, 1e-4f);
        }
    }
}

TEST(RigidbodyTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        // Force gives 0.03 and Acceleration 0.06, as both scale with the step; Impulse gives 5 and
        // VelocityChange 10. Only Force and Impulse divide by the mass.
        float expectedDv;  // from 10 units on a 2 kg body over one 0.006 s step
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.006f},
        {ForceMode::Acceleration, 10.0f * 0.006f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsScene s;
        Rigidbody& rb = s.Ball("Body", Vec3(0, 10, 0), 0.5f, 2.0f);
        rb.SetUseGravity(false);
        rb.AddForce(Vec3(10, 0, 0), c.mode);
        EXPECT_EQ(rb.velocity(), Vec3(0.0f)) << "applied at the next step, not at once";
        s.Step();
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-5f);
        s.Step();
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-5f) << "applied once";
        // The queued force changes the velocity before the first position update. If the position
        // moved first, only one step's worth of travel would show.
        EXPECT_NEAR(rb.position().x, c.expectedDv * 0.012f, 1e-5f) << "moved with that velocity for both steps";

        // Speed gained as a dynamic body must not survive the switch; a kinematic body that does
        // not move has velocity 0.
        rb.SetIsKinematic(true);
        rb.AddForce(Vec3(10, 0, 0), c.mode);
        s.Step();
        EXPECT_EQ(rb.velocity(), Vec3(0.0f)) << "kinematic bodies ignore forces";
    }
}

TEST(RigidbodyTest, TorqueModesChangeAngularVelocity) {
    PhysicsScene s;
    Rigidbody& rb = s.Ball("Body", Vec3(0, 10, 0), 0.5f, 2.0f);  // I = 2/5 m r^2 = 0.2
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    rb.AddTorque(Vec3(0, 0.2f, 0), ForceMode::Impulse);
    // The impulse adds 0.2 / 0.2 = 1 rad/s and the velocity change another 1 whatever the inertia,
    // so both queued torques must add up to 2.
    rb.AddTorque(Vec3(0, 1.0f, 0), ForceMode::VelocityChange);
    s.Step();
    EXPECT_NEAR(rb.angularVelocity().y, 2.0f, 1e-5f);
}

TEST(RigidbodyTest, DragAndAngularDragDecayByTheEngineFormula) {
    PhysicsScene s;
    Rigidbody& rb = s.Ball("Body", Vec3(0, 10, 0));
    rb.SetUseGravity(false);
    rb.SetDrag(2.0f);
    rb.SetAngularDrag(3.0f);
    rb.SetVelocity(Vec3(10, 0, 0));
    rb.SetAngularVelocity(Vec3(0, 5, 0));
    const int n = 50;
    s.Step(n);
    // Each step divides the speed by 1 + drag * dt. Here 10 / 1.012^50 is about 5.51, while a true
    // exponential would give 5.49, well outside the tolerance. The spin falls to about 2.05 by the
    // same rule.
    EXPECT_NEAR(rb.velocity().x, 10.0 / std::pow(1.0 + 2.0 * kStep, n), 1e-4);
    EXPECT_NEAR(rb.angularVelocity().y, 5.0 / std::pow(1.0 + 3.0 * kStep, n), 1e-4);
}

TEST(RigidbodyTest, AngularSpeedIsCappedByMaxAngularVelocity) {
    PhysicsScene s;
    Rigidbody& rb = s.Ball("Body", Vec3(0, 10, 0));
    rb.SetUseGravity(false);
    rb.SetAngularVelocity(Vec3(100, 0, 0));
    // No step has run yet, so the setter itself must clamp.
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.0f, 1e-5f) << "the default cap";
    // The cap has to be raised before the step; the queued torque of 1000 is then clamped to 50
    // during it.
    rb.SetMaxAngularVelocity(50);
    rb.AddTorque(Vec3(1000, 0, 0), ForceMode::VelocityChange);
    s.Step();
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 50.0f, 1e-3f);
}

TEST(RigidbodyTest, GravityCanBeSwitchedOffPerBodyAndChangedPerWorld) {
    PhysicsScene s;
    Rigidbody& falling = s.Ball("Falling", Vec3(0, 100, 0));
    Rigidbody& floating = s.Ball("Floating", Vec3(5, 100, 0));
    falling.SetAngularDrag(0);
    floating.SetUseGravity(false);
    s.RunSeconds(1.002);  // 167 steps
    const double t = 167 * kStep;
    EXPECT_NEAR(falling.velocity().y, -9.81 * t, 1e-3);
    // Velocity first, then position: the drop is g dt^2 n(n+1)/2.
    EXPECT_NEAR(falling.position().y, 100 - 9.81 * kStep * kStep * 167 * 168 / 2, 2e-3);
    EXPECT_EQ(floating.position(), Vec3(5, 100, 0));

    s.physics.SetGravity(Vec3(0, 0, 0));
    const Vec3 v = falling.velocity();
    s.Step(10);
    EXPECT_EQ(falling.velocity(), v);
}

TEST(RigidbodyTest, PosesSetByCodeTeleportDynamicBodies) {
    PhysicsScene s;
    Rigidbody& rb = s.Ball("Body", Vec3(0, 10, 0));
    rb.SetUseGravity(false);
    rb.SetVelocity(Vec3(1, 0, 0));
    s.Step();
    rb.transform().SetPosition(Vec3(50, 10, 0));
    s.Step();
    // The step after the jump still adds 1 m/s * 0.006 s, so the new pose is taken over before the
    // body is integrated.
    EXPECT_NEAR(rb.position().x, 50 + kStep, 1e-4f) << "jumped, and kept its velocity";
    EXPECT_EQ(rb.transform().position(), rb.position()) << "the transform follows the body";

    // On a dynamic body MovePosition also jumps and leaves the velocity alone, unlike on a
    // kinematic one, where the velocity follows from the move.
    rb.MovePosition(Vec3(-3, 10, 0));
    s.Step();
    EXPECT_NEAR(rb.position().x, -3 + kStep, 1e-4f);
}

TEST(RigidbodyTest, ColliderScaleFollowsTheTransform) {
    PhysicsScene s;
    s.Floor();
    Rigidbody& rb = s.Ball("Ball", Vec3(0, 3, 0), 0.5f);
    rb.transform().SetLocalScale(Vec3(2, 1, 1));  // largest axis: radius 1
    s.RunSeconds(3);
    EXPECT_NEAR(rb.position().y, 1.0f, 0.01f);
    // The ball has been at rest and may be asleep, yet shrinking it must still let it drop the
    // half unit to its new radius.
    rb.transform().SetLocalScale(Vec3(1, 1, 1));
    s.RunSeconds(2);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.01f);
}

TEST(RigidbodyTest, ShapesRestOnTheFloorAtTheirSize) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> add;
        // Equals the distance from the origin down to the lowest point of the shape. The offset
        // box has its underside at 0.5 - 0.2 = 0.3 above the origin, so the origin ends 0.3 below
        // the floor. The child boxes reach 0.5 + 0.25 = 0.75 below it.
        float restingY;  // of the body's origin
    };
    const Case cases[] = {
        {"box", [](GameObject& go) { go.AddComponent<BoxCollider>().SetSize(Vec3(1, 0.4f, 1)); }, 0.2f},
        {"box with its centre offset",
         [](GameObject& go) {
             auto& box = go.AddComponent<BoxCollider>();
             box.SetSize(Vec3(1, 0.4f, 1));
             box.SetCenter(Vec3(0, 0.5f, 0));
         },
         -0.3f},
        {"standing capsule", [](GameObject& go) { go.AddComponent<CapsuleCollider>().SetRadius(0.25f); }, 1.0f},
        {"lying capsule",
         [](GameObject& go) {
             auto& c = go.AddComponent<CapsuleCollider>();
             c.SetRadius(0.25f);
             // Direction 0 lays the capsule along x, so its height no longer matters and it rests
             // on its radius.
             c.SetDirection(0);
         },
         0.25f},
        {"two boxes in children",
         [](GameObject& go) {
             // One box on each side keeps the body balanced. Neither child has a Rigidbody of its
             // own, so both shapes belong to the parent's body.
             for (float x : {-1.0f, 1.0f}) {
                 GameObject& child = go.world().CreateGameObject("Child", &go.transform());
                 child.transform().SetLocalPosition(Vec3(x, -0.5f, 0));
                 child.AddComponent<BoxCollider>().SetSize(Vec3(0.5f));
             }
         },
         0.75f},
        // A dynamic body cannot carry a concave mesh; it collides as the mesh's hull,
        // here a flat square, so the body sinks to the hull's margin.
        {"mesh as its hull", [](GameObject& go) { go.AddComponent<MeshCollider>().SetMesh(MakeGridPlane(1, 1, 2, 2)); },
         0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.Floor();
        GameObject& go = s.world.CreateGameObject(c.name);
        go.transform().SetPosition(Vec3(0, 2.5f, 0));
        c.add(go);
        // Added after the colliders, so the body has to pick up shapes that already exist on its
        // object and its children.
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        s.RunSeconds(3);
        EXPECT_NEAR(rb.position().y, c.restingY, 0.01f);
        EXPECT_LT(glm::length(rb.velocity()), 0.01f);
    }
}

TEST(RigidbodyTest, ACollidersBodyFollowsItsParent) {
    PhysicsScene s;
    Rigidbody& cart = s.Ball("Cart", Vec3(0, 5, 0));
    cart.SetUseGravity(false);
    BoxCollider& box = s.Box("Loose", Vec3(3, 5, 0), Vec3(0.5f));
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    box.transform().SetParent(&cart.transform());
    cart.SetVelocity(Vec3(0, 0, 1));
    s.Step(100);
    // Read only after stepping; the test does not demand that the attachment changes at the moment
    // of SetParent.
    EXPECT_EQ(box.attachedRigidbody(), &cart);
    EXPECT_NEAR(box.transform().position().z, cart.position().z, 1e-5f) << "carried along";
    box.transform().SetParent(nullptr);
    s.Step();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::test
