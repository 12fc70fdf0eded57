/*
 * Keeps a body's settings and gathers the forces, torques and moves asked for between steps, for
 * PhysicsWorld to read as a friend when it steps. Velocity and pose have two sources: the Bullet
 * body while there is one, the component's own fields or its transform otherwise, so getters and
 * setters work before the first step and during rebuilds. Registration follows enable and disable.
 * Mass and the kinematic flag announce their change to the world first, because the body has to be
 * rebuilt for them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;

// Null before a body is assigned or while it has no main Bullet body; callers then fall back to
// the stored fields.
btRigidBody* Simulated(PhysicsBody* body) { return body ? body->main() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    PhysicsWorld* pw = world().GetSystem<PhysicsWorld>();
    // Without a PhysicsWorld the component stays unregistered: physics_ is left null, and the
    // setters only change fields.
    if (!pw) {
        Log::Line("physics", "no PhysicsWorld in this World: '", gameObject().name(), "' is not simulated");
        return;
    }
    pw->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveRigidbody(*this);
}

void Rigidbody::OnDestroy() {
    // The physics_ check covers a component that was never registered or has already been removed.
    if (physics_) physics_->RemoveRigidbody(*this);
}

void Rigidbody::SetMass(float kg) {
    // Clamping before the comparison means a repeated SetMass(0) compares 1e-7 with 1e-7 and
    // returns without another rebuild.
    kg = std::max(kMinMass, kg);
    if (kg == mass_) return;
    // Must come before the assignment: the world is told while the old mass is still in place.
    if (physics_) physics_->RigidbodyChanging(*this);
    mass_ = kg;
}

void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    if (physics_) physics_->RigidbodyChanging(*this);
    isKinematic_ = on;
}

void Rigidbody::SetSleepThreshold(float e) {
    sleepThreshold_ = std::max(0.0f, e);
    if (btRigidBody* b = Simulated(body_)) {
        // Bullet sleeps on speeds, not energy, so e = v²/2 is solved for v: the default 0.005
        // gives sqrt(0.01) = 0.1, used for both m/s and rad/s.
        const float v = std::sqrt(2.0f * sleepThreshold_);
        b->setSleepingThresholds(v, v);
    }
}

Vec3 Rigidbody::velocity() const {
    const btRigidBody* b = Simulated(body_);
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
    velocity_ = v;
    if (btRigidBody* b = Simulated(body_); b && !isKinematic_) {
        b->setLinearVelocity(ToBt(v));
        // A sleeping body would ignore its new velocity, so it is woken; setting zero does not
        // wake a body at rest.
        if (v != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = Simulated(body_);
    return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    const float len = glm::length(w);
    // Scales the length and keeps the axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0). A
    // zero vector never gets here, as the limit is not negative, so the division is safe from
    // zero.
    if (len > maxAngularVelocity_) w *= maxAngularVelocity_ / len;
    angularVelocity_ = w;
    if (btRigidBody* b = Simulated(body_); b && !isKinematic_) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vec3(0.0f)) b->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    const btRigidBody* b = Simulated(body_);
    return b ? FromBt(b->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    const btRigidBody* b = Simulated(body_);
    return b ? FromBt(b->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
    if (isKinematic_) return;
    // Each mode has its own sum because mass and step length enter differently; calls add up until
    // the step uses them.
    switch (mode) {
        case ForceMode::Force:
            force_ += f;
            break;
        case ForceMode::Acceleration:
            acceleration_ += f;
            break;
        case ForceMode::Impulse:
            impulse_ += f;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += f;
            break;
    }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += t;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += t;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += t;
            break;
    }
}

void Rigidbody::MovePosition(Vec3 p) { movePosition_ = p; }

// Normalized so that a quaternion with rounding drift still describes a pure rotation.
void Rigidbody::MoveRotation(Quat q) { moveRotation_ = glm::normalize(q); }

void Rigidbody::Sleep() {
    // Pending requests are dropped too, otherwise the next step would set the body moving again.
    force_ = acceleration_ = impulse_ = velocityChange_ = Vec3(0.0f);
    torque_ = angularAcceleration_ = angularImpulse_ = angularVelocityChange_ = Vec3(0.0f);
    velocity_ = angularVelocity_ = Vec3(0.0f);
    if (btRigidBody* b = Simulated(body_); b && !isKinematic_) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Simulated(body_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = Simulated(body_);
    // A body that is not in Bullet counts as awake.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Configure(Props& p) {
    float m = mass_;
    // A bad value is reported through Fail, and the clamps below still keep the fields in range if
    // execution continues.
    if (p.Float("mass", m) && m <= 0) p.Fail("mass", "above 0");
    mass_ = std::max(kMinMass, m);
    if (p.Float("drag", drag_) && drag_ < 0) p.Fail("drag", "0 or more");
    if (p.Float("angularDrag", angularDrag_) && angularDrag_ < 0) p.Fail("angularDrag", "0 or more");
    p.Bool("useGravity", useGravity_);
    p.Bool("isKinematic", isKinematic_);
    if (p.Float("maxAngularVelocity", maxAngularVelocity_) && maxAngularVelocity_ < 0) {
        p.Fail("maxAngularVelocity", "0 or more");
    }
    drag_ = std::max(0.0f, drag_);
    angularDrag_ = std::max(0.0f, angularDrag_);
    maxAngularVelocity_ = std::max(0.0f, maxAngularVelocity_);
}

void Rigidbody::DumpState(nlohmann::json& out) const {
    const Vec3 v = velocity(), w = angularVelocity();
    out["velocity"] = {v.x, v.y, v.z};
    out["angularVelocity"] = {w.x, w.y, w.z};
    out["sleeping"] = IsSleeping();
    out["kinematic"] = isKinematic_;
}

}  // namespace engine
