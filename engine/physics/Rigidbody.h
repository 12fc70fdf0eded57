// A simulated body: its colliders (on its object, or on descendants without a
// Rigidbody of their own) move together under gravity, forces and contacts. A
// kinematic body is moved only by code (its transform or MovePosition); the physics
// world derives its velocity from that motion over one step, so it pushes and carries
// dynamic bodies. Forces and moves asked for between steps are applied at the next
// step. The centre of mass is the object's origin; inertia comes from the colliders.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class PhysicsWorld;
class Props;
struct PhysicsBody;

enum class ForceMode {
    Force,           ///< N (or N·m): integrated over the step, divided by mass (or inertia)
    Acceleration,    ///< m/s² (or rad/s²): integrated over the step, mass ignored
    Impulse,         ///< N·s (or N·m·s): an immediate change of momentum
    VelocityChange,  ///< m/s (or rad/s): an immediate change of velocity, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// kg, at least 1e-7.
    float mass() const { return mass_; }
    void SetMass(float kg);
    /// Linear drag: every step v *= 1 / (1 + drag * dt).
    float drag() const { return drag_; }
    void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
    /// Angular drag: every step w *= 1 / (1 + angularDrag * dt).
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    /// rad/s; the angular speed is clamped to it after every step (default 7).
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
    /// Mass-normalised kinetic energy (m²/s²) below which the body may fall asleep.
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float e);

    /// m/s, world space. A kinematic body's is derived from its motion; setting it does nothing.
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    /// rad/s, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    /// The simulated pose (the transform's while not simulated).
    Vec3 position() const;
    Quat rotation() const;

    /// Applied at the next step; ignored by kinematic bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// World-space torque, applied at the next step; ignored by kinematic bodies.
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Kinematic: the pose to reach at the next step (the body moves there with the
    /// matching velocity). Dynamic: a teleport at the next step.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// Reads "mass", "drag", "angularDrag", "useGravity", "isKinematic", "maxAngularVelocity".
    void Configure(Props& p);
    /// Adds "velocity", "angularVelocity", "sleeping" and "kinematic".
    void DumpState(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class BodyBuilder;
    friend class ContactEvents;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float maxAngularVelocity_ = 7;
    float sleepThreshold_ = 0.005f;

    PhysicsWorld* physics_ = nullptr;  // set while registered
    PhysicsBody* body_ = nullptr;
    // Velocities while the body is not in Bullet (before the first step, during rebuilds).
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    // Requests gathered between steps, in SI units of their mode.
    Vec3 force_{0, 0, 0}, acceleration_{0, 0, 0}, impulse_{0, 0, 0}, velocityChange_{0, 0, 0};
    Vec3 torque_{0, 0, 0}, angularAcceleration_{0, 0, 0}, angularImpulse_{0, 0, 0}, angularVelocityChange_{0, 0, 0};
    std::optional<Vec3> movePosition_;
    std::optional<Quat> moveRotation_;
    Vec3 stepStartVelocity_{0, 0, 0};  // velocity going into the contact solver, for Collision
    uint64_t seenStamp_ = 0;
};

}  // namespace engine
