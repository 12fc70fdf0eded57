// A bare Bullet loop over the collision shapes a course built: the anchor that compares the
// game's physics-bound work like with like. It holds a plain btDiscreteDynamicsWorld with
// the engine's world settings, every collision object of the game's physics world but the
// ball fixed where the course put it (the very shape objects, triggers as triggers), and one
// ball of the game ball's shape and mass that benchmarks start from a recorded state and
// step exactly as the engine steps (0.006 s, its drag per step). The shapes stay owned by
// the game's World, which must outlive this.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bench {

class BareBulletCourse {
public:
    /// The ball's state at some moment of a play.
    struct BallState {
        btVector3 position, velocity, angularVelocity;
        btQuaternion rotation;
    };

    /// The ball's state in a game World now.
    static BallState StateOf(const engine::Rigidbody& body) {
        const engine::Vec3 p = body.position(), v = body.velocity(), w = body.angularVelocity();
        const engine::Quat q = body.rotation();
        return {btVector3(p.x, p.y, p.z), btVector3(v.x, v.y, v.z), btVector3(w.x, w.y, w.z),
                btQuaternion(q.x, q.y, q.z, q.w)};
    }

    /// Copies the course out of `game`, whose bodies must all be built (a frame has run); the
    /// ball is the object tagged "ball". ok() is false when it has no physics or no ball.
    explicit BareBulletCourse(engine::World& game)
        : config_(Pools()), dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
        world_.getSolverInfo().m_restitutionVelocityThreshold = 2.0f;
        world_.setForceUpdateAllAabbs(false);
        engine::GameObject* ballObject = game.FindWithTag("ball");
        const auto* physics = game.GetSystem<engine::PhysicsWorld>();
        const engine::Rigidbody* body = ballObject ? ballObject->GetComponent<engine::Rigidbody>() : nullptr;
        if (body == nullptr || physics == nullptr) return;
        mass_ = body->mass();
        drag_ = body->drag();
        angularDrag_ = body->angularDrag();
        float friction = 0.6f;
        if (const auto* sphere = ballObject->GetComponent<engine::SphereCollider>())
            friction = sphere->material().dynamicFriction;
        const btVector3 at = StateOf(*body).position;
        const btCollisionWorld& course = physics->bulletWorld();
        const btCollisionObject* gameBall = nullptr;
        for (int i = 0; i < course.getNumCollisionObjects(); ++i) {
            const btCollisionObject* o = course.getCollisionObjectArray()[i];
            const btRigidBody* rb = btRigidBody::upcast(o);
            if (gameBall == nullptr && rb != nullptr && rb->getInvMass() > 0 &&
                (o->getWorldTransform().getOrigin() - at).length() < 1e-3f) {
                gameBall = o;
                continue;
            }
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(const_cast<btCollisionShape*>(o->getCollisionShape()));
            copy->setWorldTransform(o->getWorldTransform());
            copy->setCollisionFlags((o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) |
                                    btCollisionObject::CF_STATIC_OBJECT);
            copy->setFriction(1.0f);  // Bullet multiplies: the contact gets the ball's friction
            world_.addCollisionObject(copy.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            fixed_.push_back(std::move(copy));
        }
        if (gameBall == nullptr) return;
        btCollisionShape* shape = const_cast<btCollisionShape*>(gameBall->getCollisionShape());
        btVector3 inertia;
        shape->calculateLocalInertia(mass_, inertia);
        ball_ = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, shape, inertia));
        ball_->setFriction(friction);
        ball_->setRollingFriction(0);
        world_.addRigidBody(ball_.get());
    }
    ~BareBulletCourse() {
        if (ball_) world_.removeRigidBody(ball_.get());
        for (auto& o : fixed_) world_.removeCollisionObject(o.get());
    }
    BareBulletCourse(const BareBulletCourse&) = delete;
    BareBulletCourse& operator=(const BareBulletCourse&) = delete;

    /// True when the course and its ball were copied.
    bool ok() const { return ball_ != nullptr; }
    /// Collision objects of the course, the ball included.
    int objects() const { return int(fixed_.size()) + (ball_ ? 1 : 0); }

    /// Puts the ball in `s`, awake.
    void Start(const BallState& s) {
        ball_->setWorldTransform(btTransform(s.rotation, s.position));
        ball_->setInterpolationWorldTransform(ball_->getWorldTransform());
        ball_->setLinearVelocity(s.velocity);
        ball_->setAngularVelocity(s.angularVelocity);
        ball_->activate(true);
    }

    /// One step of 0.006 s, with the engine's damping v *= 1 / (1 + drag dt) before it.
    void Step() {
        ball_->setLinearVelocity(ball_->getLinearVelocity() * (1.0f / (1.0f + drag_ * 0.006f)));
        ball_->setAngularVelocity(ball_->getAngularVelocity() * (1.0f / (1.0f + angularDrag_ * 0.006f)));
        world_.stepSimulation(0.006f, 1, 0.006f);
    }

private:
    // The engine's pool sizes (a course has a ball and a few moving parts touching at once).
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo pools;
        pools.m_defaultMaxPersistentManifoldPoolSize = 128;
        pools.m_defaultMaxCollisionAlgorithmPoolSize = 128;
        return pools;
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionObject>> fixed_;
    std::unique_ptr<btRigidBody> ball_;
    float mass_ = 1, drag_ = 0, angularDrag_ = 0;
};

}  // namespace bench
