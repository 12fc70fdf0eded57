/*
 * Runs the same crowded physics scene twice and requires the state hash to match after every step.
 * RunBusyScene builds a new world on each call and takes no input but the step count, so any
 * difference comes from the simulation itself. Order of creation is part of the setup and is the
 * same in both runs.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

struct Spinner : Component {
    void FixedUpdate() override { transform().Rotate(Vec3(0, 90 * static_cast<float>(world().time().deltaTime()), 0)); }
};

// Balls, a capsule and a compound crate tumbling over a mesh floor with a spinning
// kinematic paddle and a trigger: every kind of contact the layer combines.
std::vector<uint64_t> RunBusyScene(int steps) {
    PhysicsScene s;
    GameObject& floor = s.world.CreateGameObject("Floor");
    floor.AddComponent<MeshCollider>().SetMesh(MakeGridPlane(20, 20, 16, 16));
    BoxCollider& paddle = s.Box("Paddle", Vec3(0, 0.3f, 0), Vec3(6, 0.4f, 0.3f));
    paddle.gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    paddle.gameObject().AddComponent<Spinner>();
    s.Box("Zone", Vec3(2, 0.5f, 2), Vec3(2, 1, 2)).SetIsTrigger(true);
    for (int i = 0; i < 6; ++i) {
        const auto f = static_cast<float>(i);
        // Start heights and speeds vary with the index to spread the impacts over time: ball 0
        // starts at (-2, 2, 1), ball 5 at (2, 4.5, 1) with a z velocity of -2.5.
        Rigidbody& b = s.Ball("Ball", Vec3(-2.0f + 0.8f * f, 2.0f + 0.5f * f, 1.0f), 0.25f);
        b.gameObject().GetComponent<SphereCollider>()->material().bounciness = 0.4f;
        b.SetVelocity(Vec3(1.0f, 0, -0.5f * f));
    }
    GameObject& pill = s.world.CreateGameObject("Pill");
    pill.transform().SetPosition(Vec3(1, 3, -1));
    pill.AddComponent<CapsuleCollider>().SetDirection(0);
    pill.AddComponent<Rigidbody>().AddTorque(Vec3(0, 0, 3), ForceMode::VelocityChange);
    GameObject& crate = s.world.CreateGameObject("Crate");
    crate.transform().SetPosition(Vec3(-1, 4, -2));
    // Two boxes 0.6 wide, centred at -0.3 and 0.3, meet at x = 0 and form one crate 1.2 wide under
    // the parent's body.
    for (float x : {-0.3f, 0.3f}) {
        GameObject& half = s.world.CreateGameObject("Half", &crate.transform());
        half.transform().SetLocalPosition(Vec3(x, 0, 0));
        half.AddComponent<BoxCollider>().SetSize(Vec3(0.6f, 0.5f, 0.5f));
    }
    crate.AddComponent<Rigidbody>().SetMass(3);

    std::vector<uint64_t> hashes;
    for (int i = 0; i < steps; ++i) {
        s.Step();
        // Hashed after each step, not just at the end, so a failure names the first step that
        // differs.
        hashes.push_back(s.physics.StateHash());
    }
    return hashes;
}

TEST(DeterminismTest, TwoIdenticalWorldsFollowBitIdenticalTrajectories) {
    const auto first = RunBusyScene(600);
    const auto second = RunBusyScene(600);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "diverged at step " << i + 1;
    // Without this, a frozen scene or a constant hash would pass the comparison above.
    EXPECT_NE(first[100], first[400]) << "the scene is actually moving";
}

}  // namespace
}  // namespace engine::test
