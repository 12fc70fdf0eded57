// A fingerprint of the golf ball's trajectory, for the golden determinism check that
// tests and benchmarks share: after every physics step it folds the exact bits of the
// ball's state into one FNV-1a 64 hash, so a change anywhere that moves the ball by a
// single ulp at a single step changes the hash. Add it to the World after the
// PhysicsWorld (systems step in the order they were added), so it reads each step's
// result: world.AddSystem<game::TrajectoryHash>(). It only reads the scene.
#pragma once

#include <cstdint>

#include "engine/core/WorldSystem.h"

namespace game {

class Ball;

class TrajectoryHash : public engine::WorldSystem {
public:
    /// FNV-1a 64 over every step so far: the step's tick, then (when a ball is in play) the
    /// raw bytes of its world position, world rotation (w, x, y, z), velocity and angular velocity.
    uint64_t hash() const { return hash_; }
    /// Physics steps run since the system was added.
    int64_t steps() const { return steps_; }
    /// Of those, the steps that found a ball in play and hashed its state.
    int64_t ballSteps() const { return ballSteps_; }
    /// The tick (Time::fixedTicks once the step is over, so 1 for the World's first step) of
    /// the step in which the ball dropped into the cup, which the controller turns into the
    /// clear in that frame's Update; -1 until it does.
    int64_t clearTick() const { return clearTick_; }

    void OnFixedStep(engine::World& world, double seconds) override;

private:
    /// The scene controller's ball, looked up again only when the last one is gone.
    Ball* FindBall(engine::World& world);
    void Mix(const void* bytes, int size);

    uint64_t hash_ = 14695981039346656037ull;
    int64_t steps_ = 0;
    int64_t ballSteps_ = 0;
    int64_t clearTick_ = -1;
    uint64_t ballObjectId_ = 0;  // an id, not a pointer: a scene load frees the ball
};

}  // namespace game
