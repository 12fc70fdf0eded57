// Internal to the physics layer: the Bullet shape a collider builds for one scale.
#pragma once

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>

namespace engine {

struct ColliderShape {
    void Own(std::unique_ptr<btCollisionShape> s) {
        owned = std::move(s);
        shape = owned.get();
    }

    /// What Bullet collides with; nullptr when the collider has no usable shape.
    btCollisionShape* shape = nullptr;
    /// Owns `shape`, unless the shape is one the collider keeps across scales (mesh trees).
    std::unique_ptr<btCollisionShape> owned;
    /// m³ at the built scale; a body's mass is shared among its shapes by volume.
    float volume = 0;
};

}  // namespace engine
