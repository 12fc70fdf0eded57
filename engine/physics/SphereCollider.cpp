/*
 * Supplies the Bullet sphere and its volume for a ball collider. Radius changes are announced
 * before they are made, and negative radii become 0.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <numbers>

#include "engine/core/Props.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    NotifyShapeChanging();
    radius_ = std::max(0.0f, r);
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(Vec3 scale, bool /*convexOnly*/) const {
    auto out = std::make_unique<ColliderShape>();
    // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2,
    // 1) gives r = 1 and a volume of about 4.19.
    const float r = radius_ * std::max({scale.x, scale.y, scale.z});
    out->Own(std::make_unique<btSphereShape>(r));
    out->volume = 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
    return out;
}

void SphereCollider::Configure(Props& p) {
    ConfigureCollider(p);
    float r = radius_;
    if (p.Float("radius", r) && r < 0) p.Fail("radius", "0 or more");
    radius_ = std::max(0.0f, r);
}

}  // namespace engine
