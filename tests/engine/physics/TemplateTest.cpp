/*
 * Checks that component properties written in prefab JSON reach the physics components, and that
 * bad values are refused while parsing. Parse wraps a component array in a minimal prefab, using a
 * registry that RegisterPhysicsComponents must have filled first; Instantiate then builds the
 * object whose getters are compared. The last test bypasses JSON and hands a broken mesh straight
 * to a MeshCollider.
 */
#include "PhysicsFixture.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"

namespace engine::test {
namespace {

// Takes the text of a JSON array and pastes it in unchecked, so malformed input reaches
// ParsePrefab as it is. On refusal the result is empty and the reason is in error.
std::optional<Prefab> Parse(const ComponentRegistry& registry, const std::string& components, std::string& error) {
    return ParsePrefab(R"({"name": "Piece", "components": )" + components + "}", "Piece.json", registry, error);
}

TEST(PhysicsTemplateTest, ComponentsReadTheirProperties) {
    PhysicsScene s;
    RegisterPhysicsComponents(s.world.componentRegistry());
    std::string error;
    const auto prefab = Parse(s.world.componentRegistry(), R"([
        {"type": "Rigidbody", "mass": 0.05, "drag": 0.3, "angularDrag": 1.5, "useGravity": false,
         "isKinematic": false, "maxAngularVelocity": 50},
        {"type": "SphereCollider", "radius": 0.1, "center": [0, 0.1, 0],
         "material": {"bounciness": 0.3, "dynamicFriction": 0.2, "staticFriction": 0.4,
                      "frictionCombine": "Minimum", "bounceCombine": "Maximum"}},
        {"type": "BoxCollider", "size": [1, 2, 3], "isTrigger": true},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2},
        {"type": "MeshCollider", "mesh": "plane", "size": [4, 2], "cells": [4, 2]}
    ])",
                              error);
    // Must stop the test on failure, since the next line dereferences the prefab.
    ASSERT_TRUE(prefab) << error;
    GameObject& go = s.world.Instantiate(*prefab);
    const Rigidbody& rb = *go.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass(), 0.05f);
    EXPECT_FLOAT_EQ(rb.drag(), 0.3f);
    EXPECT_FLOAT_EQ(rb.angularDrag(), 1.5f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), 50);
    const SphereCollider& sphere = *go.GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere.radius(), 0.1f);
    EXPECT_EQ(sphere.center(), Vec3(0, 0.1f, 0));
    EXPECT_FLOAT_EQ(sphere.material().bounciness, 0.3f);
    EXPECT_FLOAT_EQ(sphere.material().staticFriction, 0.4f);
    EXPECT_EQ(sphere.material().frictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_EQ(sphere.material().bounceCombine, PhysicMaterialCombine::Maximum);
    EXPECT_TRUE(go.GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(go.GetComponent<BoxCollider>()->size(), Vec3(1, 2, 3));
    EXPECT_EQ(go.GetComponent<CapsuleCollider>()->direction(), 2);
    // The plane's 4 by 2 cells give 8 * 2 = 16 triangles and (4 + 1) * (2 + 1) = 15 shared
    // vertices.
    EXPECT_EQ(go.GetComponent<MeshCollider>()->mesh().triangleCount(), 16u);
    EXPECT_EQ(go.GetComponent<MeshCollider>()->mesh().positions.size(), 15u);
}

TEST(PhysicsTemplateTest, BadPropertiesAreRefusedWithTheirName) {
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    // Each entry pairs the JSON with the key the message must mention. Inside a material it is the
    // inner key, such as bouncy, unless the material itself has the wrong type. The last two
    // meshes fail on index 3 with three positions, and on two indices, which make no whole
    // triangle.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"type": "Rigidbody", "mass": 0}])", "mass"},
        {R"([{"type": "SphereCollider", "radius": -1}])", "radius"},
        {R"([{"type": "SphereCollider", "material": {"bounceCombine": "Sometimes"}}])", "bounceCombine"},
        {R"([{"type": "SphereCollider", "material": {"bouncy": 1}}])", "bouncy"},
        {R"([{"type": "SphereCollider", "material": 3}])", "material"},
        {R"([{"type": "CapsuleCollider", "direction": 3}])", "direction"},
        {R"([{"type": "MeshCollider", "mesh": "teapot"}])", "mesh"},
        {R"([{"type": "MeshCollider", "mesh": "plane", "cells": [0, 4]}])", "cells"},
        {R"([{"type": "MeshCollider",
              "mesh": {"positions": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1, 3]}}])",
         "mesh"},
        {R"([{"type": "MeshCollider", "mesh": {"positions": [[0,0,0],[1,0,0]], "indices": [0, 1]}}])", "mesh"},
    };
    for (const auto& [json, key] : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(Parse(registry, json, error)) << json;
        EXPECT_NE(error.find(key), std::string::npos) << json << " gave: " << error;
    }
}

TEST(PhysicsTemplateTest, AMeshWithBadIndicesGivenByCodeIsRefusedSafely) {
    PhysicsScene s;
    GameObject& go = s.world.CreateGameObject("Broken");
    MeshCollider& mesh = go.AddComponent<MeshCollider>();
    MeshData bad = MakeGridPlane(2, 2, 1, 1);
    // One cell has four vertices, so 99 points past the end. The collider drops the whole mesh and
    // not just the bad triangle.
    bad.indices.back() = 99;
    mesh.SetMesh(bad);
    EXPECT_TRUE(mesh.mesh().indices.empty());
    // The ball's lowest point starts at y = 0.5. A surface at y = 0 would hold its centre near
    // 0.5, so a centre below 0 shows that it fell through.
    Rigidbody& ball = s.Ball("Ball", Vec3(0, 1, 0));
    s.RunSeconds(1);
    EXPECT_LT(ball.position().y, 0) << "nothing there to land on";
    EXPECT_FALSE(s.physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 4.5f));
}

}  // namespace
}  // namespace engine::test
