// A World with a PhysicsWorld at the game's 0.006 s step, and builders for the
// few objects the physics tests need.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

inline constexpr double kStep = 0.006;

/// One self-contained scene; table-driven tests build one per case.
struct PhysicsScene {
    World world;
    PhysicsWorld& physics = world.AddSystem<PhysicsWorld>();

    PhysicsScene() { world.time().SetFixedDeltaTime(kStep); }

    /// One frame per physics tick.
    void Step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) world.Tick(kStep);
    }
    void RunSeconds(double s) { Step(static_cast<int>(std::lround(s / kStep))); }

    BoxCollider& Box(const std::string& name, Vec3 position, Vec3 size, Vec3 euler = Vec3(0.0f)) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPositionAndRotation(position, EulerToQuat(euler));
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    /// A static floor whose top face is at y = 0.
    BoxCollider& Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(100, 1, 100)); }

    Rigidbody& Ball(const std::string& name, Vec3 position, float radius = 0.5f, float mass = 1.0f) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(position);
        go.AddComponent<SphereCollider>().SetRadius(radius);
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        return rb;
    }
};

class PhysicsFixture : public ::testing::Test, public PhysicsScene {};

/// Writes every physics event it receives as "<object>.<Event>(<other object>)".
struct EventLog : Component {
    explicit EventLog(std::vector<std::string>* out) : log(out) {}
    std::vector<std::string>* log;
    std::function<void(EventLog&, Collider&)> onTriggerEnter;
    std::function<void(EventLog&, const Collision&)> onCollisionEnter;
    std::vector<Collision> collisions;  // every OnCollisionEnter/Stay received

    void Note(const char* what, const Collider& other) {
        log->push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
    void OnTriggerEnter(Collider& o) override {
        Note("TriggerEnter", o);
        if (onTriggerEnter) onTriggerEnter(*this, o);
    }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const Collision& c) override {
        Note("CollisionEnter", *c.collider);
        collisions.push_back(c);
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision& c) override {
        Note("CollisionStay", *c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", *c.collider); }
};

/// How often `entry` occurs in a log.
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace engine::test
