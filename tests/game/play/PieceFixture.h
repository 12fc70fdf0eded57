// A headless game-scene world for the piece tests: physics at the game's 0.006 s step,
// every template component registered, the built content folder as resources, and
// helpers to make a test ball and to run scaled time in 60 fps frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/play/PlayComponents.h"

struct PieceScene {
    engine::World world;
    engine::PhysicsWorld* physics = nullptr;

    PieceScene() {
        physics = &world.AddSystem<engine::PhysicsWorld>();
        engine::RegisterPhysicsComponents(world.componentRegistry());
        engine::RegisterRenderComponents(world.componentRegistry());
        engine::RegisterUiComponents(world.componentRegistry());
        game::RegisterPlayComponents(world.componentRegistry());
        world.resources().SetRoot(KELVARIN_CONTENT_BUILD_DIR);
        world.time().SetFixedDeltaTime(0.006);
    }

    /// Runs whole 60 fps frames until `seconds` of scaled time have passed.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(1.0 / 60.0);
    }

    /// A golf ball as the tests need it: a 0.15 m sphere tagged "ball" with a rigid body.
    engine::Rigidbody& Ball(engine::Vec3 at, float mass = 0.05f, const char* tag = "ball") {
        engine::GameObject& go = world.CreateGameObject("Ball");
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
        auto& rb = go.AddComponent<engine::Rigidbody>();
        rb.SetMass(mass);
        rb.SetDrag(1.0f);
        rb.SetAngularDrag(1.0f);
        rb.SetMaxAngularVelocity(200);
        return rb;
    }

    /// A static box, e.g. a floor whose top is at y = 0.
    engine::GameObject& Box(const char* name, engine::Vec3 center, engine::Vec3 size, bool trigger = false) {
        engine::GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(center);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }

    engine::GameObject& Floor() { return Box("Floor", engine::Vec3(0, -0.1f, 0), engine::Vec3(20, 0.2f, 20)); }

    /// Instantiates a template by resource path; fails the test when it cannot be built.
    engine::GameObject& Place(const std::string& path, engine::Vec3 at = engine::Vec3(0),
                              engine::Vec3 euler = engine::Vec3(0)) {
        engine::GameObject* go = world.Instantiate(path, at, engine::EulerToQuat(euler));
        EXPECT_NE(go, nullptr) << path << ": " << world.resources().lastError();
        if (go == nullptr) return world.CreateGameObject("missing " + path);
        return *go;
    }
};

struct PieceFixture : PieceScene, ::testing::Test {};
