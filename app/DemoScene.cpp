/*
 * Builds a small course and sets a ball at the top of its ramp with a slight sideways push,
 * leaving the rest to physics. Walls, ramp and ball are placed from the size constants, so they
 * keep meeting each other when one of those changes. The report component goes on the ball, beside
 * the Rigidbody it looks up when it starts.
 */
#include "app/DemoScene.h"

#include "app/DemoReport.h"
#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace app {

namespace {

using engine::Vec3;

// The game scene's physics step.
constexpr double kFixedStep = 0.006;
// The floor: 10 m wide (x), 14 m long (z), from z = -2 on.
constexpr float kFloorWidth = 10, kFloorLength = 14, kFloorStart = -2;
constexpr float kRampDegrees = 15, kRampLength = 4, kRampThickness = 0.2f;
constexpr float kBallRadius = 0.15f;

// `euler` is in degrees. The collider is returned so that a caller can go on setting it up, as the
// gate does to become a trigger.
engine::BoxCollider& AddBox(engine::World& w, const char* name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0)) {
    engine::GameObject& go = w.CreateGameObject(name);
    go.transform().SetPositionAndRotation(position, engine::EulerToQuat(euler));
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    return box;
}

void BuildDemo(engine::World& w) {
    w.time().SetFixedDeltaTime(kFixedStep);

    engine::GameObject& floor = w.CreateGameObject("Floor");
    floor.transform().SetPosition(Vec3(0, 0, kFloorStart + kFloorLength / 2));
    floor.AddComponent<engine::MeshCollider>().SetMesh(engine::MakeGridPlane(kFloorWidth, kFloorLength, 20, 28));

    const float wallH = 0.6f, wallT = 0.2f, midZ = kFloorStart + kFloorLength / 2;
    // Half the wall's thickness is added so that the walls stand outside the floor: the left one
    // is centred at x = -5.1 with its inner face at -5. The near end has no wall, since the ramp
    // comes in there.
    AddBox(w, "WallLeft", Vec3(-kFloorWidth / 2 - wallT / 2, wallH / 2, midZ), Vec3(wallT, wallH, kFloorLength));
    AddBox(w, "WallRight", Vec3(kFloorWidth / 2 + wallT / 2, wallH / 2, midZ), Vec3(wallT, wallH, kFloorLength));
    AddBox(w, "WallFar", Vec3(0, wallH / 2, kFloorStart + kFloorLength + wallT / 2), Vec3(kFloorWidth, wallH, wallT));

    // Pitched about x so that its top face runs down towards +z and meets the floor
    // where the floor starts.
    const float a = glm::radians(kRampDegrees);
    // The centre is the floor's start minus the rotated offset of the top face's lower edge, (0,
    // 0.1, 2) in the ramp's own space. At 15 degrees that offset is about -0.421 in y and 1.958 in
    // z, so the centre lands at y = 0.421, z = -3.958 and the edge at y = 0, z = -2.
    const float halfL = kRampLength / 2, halfT = kRampThickness / 2;
    const Vec3 rampCenter(0, halfL * std::sin(a) - halfT * std::cos(a),
                          kFloorStart - halfL * std::cos(a) - halfT * std::sin(a));
    AddBox(w, "Ramp", rampCenter, Vec3(2, kRampThickness, kRampLength), Vec3(kRampDegrees, 0, 0));

    // As wide as the floor, so the ball cannot go round it; it covers z from -0.25 to 0.25.
    AddBox(w, "Gate", Vec3(0, 0.5f, 0), Vec3(kFloorWidth, 1, 0.5f)).SetIsTrigger(true);

    engine::GameObject& ball = w.CreateGameObject("Ball");
    ball.SetTag("ball");
    // A point on the top face, 0.3 m in from the upper edge. The ball is then raised by its radius
    // plus 0.05, so it starts clear of the ramp and drops onto it instead of overlapping it.
    const Vec3 rampTop = rampCenter + engine::EulerToQuat(Vec3(kRampDegrees, 0, 0)) * Vec3(0, halfT, -halfL + 0.3f);
    ball.transform().SetPosition(rampTop + Vec3(0, kBallRadius + 0.05f, 0));
    ball.AddComponent<engine::SphereCollider>().SetRadius(kBallRadius);
    auto& rb = ball.AddComponent<engine::Rigidbody>();
    rb.SetMass(0.1f);
    rb.SetDrag(0.5f);
    rb.SetAngularDrag(1.0f);
    rb.SetMaxAngularVelocity(100);
    // The push of 0.2 m/s is below the 0.5 m/s DemoReport asks for, so it does not by itself count
    // as having moved.
    rb.SetVelocity(Vec3(0.2f, 0, 0));
    ball.AddComponent<DemoReport>();
}

}  // namespace

void RegisterDemoScene(engine::World& world) { world.RegisterScene("Demo", BuildDemo); }

}  // namespace app
