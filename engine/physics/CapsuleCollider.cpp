/*
 * Turns a radius, a height and an axis into a Bullet capsule and its volume. The setters and
 * Configure bring out-of-range input into range before storing it, so BuildShape works on a radius
 * and height of 0 or more and an axis from 0 to 2.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <numbers>

#include "engine/core/Props.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    NotifyShapeChanging();
    radius_ = std::max(0.0f, r);
}

void CapsuleCollider::SetHeight(float h) {
    NotifyShapeChanging();
    height_ = std::max(0.0f, h);
}

void CapsuleCollider::SetDirection(int axis) {
    NotifyShapeChanging();
    direction_ = (axis >= 0 && axis <= 2) ? axis : 1;
}

std::unique_ptr<ColliderShape> CapsuleCollider::BuildShape(Vec3 scale, bool /*convexOnly*/) const {
    auto out = std::make_unique<ColliderShape>();
    // `a` is the length axis, `b` and `c` lie across it: direction 1 gives 1, 2, 0. The
    // cross-section must stay round, so the larger cross scale sets the radius.
    const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    const float r = radius_ * std::max(scale[b], scale[c]);
    // Bullet's height is the distance between the end spheres' centres.
    const float straight = std::max(0.0f, height_ * scale[a] - 2.0f * r);
    if (a == 0) {
        out->Own(std::make_unique<btCapsuleShapeX>(r, straight));
    } else if (a == 2) {
        out->Own(std::make_unique<btCapsuleShapeZ>(r, straight));
    } else {
        out->Own(std::make_unique<btCapsuleShape>(r, straight));
    }
    // With the default sizes at scale 1, r is 0.5 and straight is 1: the cylinder adds about 0.785
    // and the two ends 0.524.
    const float pi = std::numbers::pi_v<float>;
    out->volume = pi * r * r * straight + 4.0f / 3.0f * pi * r * r * r;
    return out;
}

void CapsuleCollider::Configure(Props& p) {
    ConfigureCollider(p);
    float r = radius_, h = height_;
    int d = direction_;
    if (p.Float("radius", r) && r < 0) p.Fail("radius", "0 or more");
    if (p.Float("height", h) && h < 0) p.Fail("height", "0 or more");
    if (p.Int("direction", d) && (d < 0 || d > 2)) p.Fail("direction", "0 (x), 1 (y) or 2 (z)");
    radius_ = std::max(0.0f, r);
    height_ = std::max(0.0f, h);
    direction_ = (d >= 0 && d <= 2) ? d : 1;
}

}  // namespace engine
