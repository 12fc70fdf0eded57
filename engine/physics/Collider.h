// Base of the colliders: a shape of a GameObject that the physics world collides.
// A collider on an object with a Rigidbody, or below one with no nearer Rigidbody,
// moves with that body (re-parenting moves it to the new nearest body at the next
// step); any other collider is static. The collider takes part while it is active
// and enabled and a PhysicsWorld was added to its World beforehand.
//
// Events, delivered after each physics step to the active and enabled components of
// the collider's object (and of its Rigidbody's object, when that is another one):
//  - a trigger reports OnTriggerEnter/Stay/Exit and never pushes anything; it needs a
//    Rigidbody (kinematic counts) on one of the two sides;
//  - two solid colliders report OnCollisionEnter/Stay/Exit when one side is a dynamic
//    body;
//  - Stay repeats every step while touching, also while a body sleeps;
//  - a collider that is disabled, deactivated or destroyed while touching ends each of
//    its contacts with one Exit, after the current step's events (or at the end of the
//    frame when it left outside a step); a destroyed object hears nothing more, the
//    other side still gets its Exit.
// Callbacks may destroy objects, disable colliders and start or stop sequences.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class PhysicsWorld;
class Props;
class Rigidbody;
struct ColliderShape;
struct PhysicsBody;

/// An axis-aligned box in world space.
struct ColliderBounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    /// This collider's own material; edits take effect at the next physics step.
    PhysicMaterial& material() { return material_; }
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& m) { material_ = m; }
    /// Offset of the shape in the object's local space (scaled with the object).
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 c);
    /// The body this collider moves with; nullptr while static or not simulated.
    Rigidbody* attachedRigidbody() const;
    /// World bounds of the shape at the transform's current pose.
    ColliderBounds bounds() const;
    /// Stable order of colliders (creation order, from 1); 0 until first simulated.
    uint64_t colliderId() const { return colliderId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Reads "isTrigger", "center" and "material" (see PhysicMaterial::Configure).
    void ConfigureCollider(Props& p);
    /// Subclasses call this before changing anything that shapes the collider.
    void NotifyShapeChanging();
    /// The Bullet shape at an absolute object scale; `convexOnly` when a dynamic body needs it.
    virtual std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convexOnly) const = 0;
    /// True for shapes only static or kinematic bodies can carry as they are (triangle meshes).
    virtual bool concave() const { return false; }

private:
    friend class PhysicsWorld;
    friend class BodyBuilder;

    /// The cached shape for this scale, rebuilt when the scale or kind changed.
    const ColliderShape& Shape(Vec3 scale, bool convexOnly);
    void DropShape();

    bool isTrigger_ = false;
    PhysicMaterial material_;
    Vec3 center_{0, 0, 0};

    PhysicsWorld* physics_ = nullptr;  // set while registered
    PhysicsBody* body_ = nullptr;      // the body it is part of while registered
    uint64_t colliderId_ = 0;
    std::unique_ptr<ColliderShape> shape_;
    Vec3 shapeScale_{1, 1, 1};
    bool shapeConvexOnly_ = false;
    uint64_t seenStamp_ = 0;  // transform stamp as of the last sync with Bullet
    Vec3 seenScale_{1, 1, 1};
};

}  // namespace engine
