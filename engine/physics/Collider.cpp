/*
 * Common part of all colliders: registers with the PhysicsWorld while enabled, keeps one built
 * shape for reuse and computes world bounds. Changes that affect the shape go through
 * NotifyShapeChanging before the field is written. Small accessors of the collision and raycast
 * results follow at the end.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

// Defined where ColliderShape is complete, as deleting the owned shape requires.
Collider::~Collider() = default;

void Collider::OnEnable() {
    PhysicsWorld* pw = world().GetSystem<PhysicsWorld>();
    if (!pw) {
        Log::Line("physics", "no PhysicsWorld in this World: '", gameObject().name(), "' is not simulated");
        return;
    }
    pw->AddCollider(*this);
}

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (physics_) physics_->RemoveCollider(*this);
}

// Physics is told while the shape still exists, because Bullet objects may point to it; dropping
// it first would leave them dangling.
void Collider::NotifyShapeChanging() {
    if (physics_) physics_->ColliderChanging(*this);
    DropShape();
}

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    NotifyShapeChanging();
    isTrigger_ = on;
}

void Collider::SetCenter(Vec3 c) {
    NotifyShapeChanging();
    center_ = c;
}

Rigidbody* Collider::attachedRigidbody() const { return body_ ? body_->rigidbody : nullptr; }

// Holds one shape at a time, so a call with another scale or convexOnly frees the previous one and
// ends the life of references to it.
const ColliderShape& Collider::Shape(Vec3 scale, bool convexOnly) {
    if (!shape_ || shapeScale_ != scale || shapeConvexOnly_ != convexOnly) {
        shape_ = BuildShape(scale, convexOnly);
        shapeScale_ = scale;
        shapeConvexOnly_ = convexOnly;
    }
    return *shape_;
}

void Collider::DropShape() { shape_.reset(); }

ColliderBounds Collider::bounds() const {
    const Transform& t = transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    std::unique_ptr<ColliderShape> temporary;
    const ColliderShape* s = shape_.get();
    // A missing shape, or one built for another scale, is replaced by a temporary, which leaves
    // the cache and any body using it untouched.
    if (!s || shapeScale_ != scale) {
        temporary = BuildShape(scale, false);
        s = temporary.get();
    }
    ColliderBounds b;
    if (!s || !s->shape) {
        // Without a Bullet shape the bounds shrink to a point at the centre.
        b.min = b.max = t.TransformPoint(center_);
        return b;
    }
    btVector3 lo, hi;
    // The box is aligned to the world axes, so a unit cube turned 45 degrees about y measures
    // about 1.41 along x and z.
    s->shape->getAabb(ToBt(t.TransformPoint(center_), t.rotation()), lo, hi);
    b.min = FromBt(lo);
    b.max = FromBt(hi);
    return b;
}

void Collider::ConfigureCollider(Props& p) {
    p.Bool("isTrigger", isTrigger_);
    p.Vec3("center", center_);
    p.Object("material", [this](Props& m) { material_.Configure(m); });
}

// ---- small parts of the query and collision results ----

GameObject& Collision::gameObject() const { return collider->gameObject(); }

Transform& Collision::transform() const { return collider->transform(); }

// Null for a hit without a collider, whereas transform() below requires one.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace engine
