// Internal to the physics layer: ray, sweep and overlap queries against a Bullet
// world whose objects are PhysicsParts. Layer masks and the trigger switch apply per
// collider (a compound's children are told apart by the shape index Bullet reports).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/RaycastHit.h"

class btCollisionWorld;

namespace engine {

class Collider;

class PhysicsQuery {
public:
    /// Hits along the ray, nearest first; only the nearest unless `all` (then one per collider).
    static std::vector<RaycastHit> Ray(btCollisionWorld& world, Vec3 origin, Vec3 direction, float maxDistance,
                                       uint32_t layerMask, bool queryTriggers, bool all);
    /// Hits of a swept sphere, nearest first. With `all`, colliders overlapping the sphere
    /// at the origin come first with distance 0, point (0, 0, 0) and normal -direction.
    static std::vector<RaycastHit> Sphere(btCollisionWorld& world, Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance, uint32_t layerMask, bool queryTriggers, bool all);
    /// Colliders overlapping a sphere, in collider id order.
    static std::vector<Collider*> Overlap(btCollisionWorld& world, Vec3 center, float radius, uint32_t layerMask,
                                          bool queryTriggers);
};

}  // namespace engine
