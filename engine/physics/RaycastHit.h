// Result of a ray or sphere query against the colliders of a PhysicsWorld.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// A query length meaning "as far as the world reaches".
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
    Vec3 point{0, 0, 0};   ///< world position of the hit on the collider's surface
    Vec3 normal{0, 1, 0};  ///< unit surface normal at the hit
    float distance = 0;    ///< how far the ray (or the sphere's centre) travelled to the hit
    Collider* collider = nullptr;
    int triangleIndex = -1;  ///< triangle of a MeshCollider hit by a ray, else -1

    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

}  // namespace engine
