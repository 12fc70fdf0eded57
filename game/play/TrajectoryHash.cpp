/*
 * Each physics step folds its tick into one running hash, followed by thirteen floats of ball
 * state when a ball is found. OnFixedStep drives this, FindBall resolves the ball through a cached
 * object id, and Mix folds the bytes in.
 */
#include "game/play/TrajectoryHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/Ball.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"

namespace game {

void TrajectoryHash::OnFixedStep(engine::World& world, double /*seconds*/) {
    ++steps_;
    // OnFixedStep runs before the World counts the step as done.
    const int64_t tick = world.time().fixedTicks() + 1;
    Mix(&tick, sizeof tick);
    Ball* ball = FindBall(world);
    if (ball == nullptr) return;
    const engine::Transform& t = ball->transform();
    const engine::Vec3 p = t.position();
    const engine::Quat q = t.rotation();
    engine::Vec3 v{0}, w{0};
    if (const auto* rb = ball->gameObject().GetComponent<engine::Rigidbody>()) {
        v = rb->velocity();
        w = rb->angularVelocity();
    }
    // Floats one by one, never whole structs, so padding never reaches the hash.
    for (const float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z}) Mix(&f, sizeof f);
    ++ballSteps_;
    // The first step that sees the flag wins, so a redo that later clears inHole leaves the
    // recorded tick alone.
    if (clearTick_ < 0 && ball->sscript != nullptr && ball->sscript->inHole) clearTick_ = tick;
}

Ball* TrajectoryHash::FindBall(engine::World& world) {
    if (ballObjectId_ != 0) {
        if (engine::GameObject* go = world.FindById(ballObjectId_)) {
            if (Ball* ball = go->GetComponent<Ball>()) return ball;
        }
        // A stale id is dropped and the controller is asked in the same call; 0 means nothing is
        // cached.
        ballObjectId_ = 0;
    }
    const GameController* gc = world.FindObjectOfType<GameController>();
    if (gc == nullptr || gc->myBall == nullptr) return nullptr;
    ballObjectId_ = gc->myBall->gameObject().id();
    return gc->myBall;
}

void TrajectoryHash::Mix(const void* bytes, int size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < size; ++i) {
        // FNV-1a xors before it multiplies; the unsigned product wraps modulo 2^64 by design.
        hash_ ^= b[i];
        hash_ *= 1099511628211ull;
    }
}

}  // namespace game
