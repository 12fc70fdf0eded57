#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>

#include "engine/core/Props.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

namespace {
// Bullet rounds box corners by its collision margin (kept inside the box). Thin boxes
// such as walls and doors get a margin that fits them.
constexpr float kBoxMargin = 0.04f;
}  // namespace

void BoxCollider::SetSize(Vec3 s) {
    NotifyShapeChanging();
    size_ = glm::max(s, Vec3(0.0f));
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(Vec3 scale, bool /*convexOnly*/) const {
    auto out = std::make_unique<ColliderShape>();
    const Vec3 half = size_ * scale * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(std::min(kBoxMargin, 0.4f * std::min({half.x, half.y, half.z})));
    out->Own(std::move(box));
    out->volume = 8.0f * half.x * half.y * half.z;
    return out;
}

void BoxCollider::Configure(Props& p) {
    ConfigureCollider(p);
    Vec3 s = size_;
    if (p.Vec3("size", s) && (s.x < 0 || s.y < 0 || s.z < 0)) p.Fail("size", "0 or more on every axis");
    size_ = glm::max(s, Vec3(0.0f));
}

}  // namespace engine
