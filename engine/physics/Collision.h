// What a collision callback is told: the other side of the contact and how the two
// met. Each side of a pair receives its own copy, written from its own point of view.
#pragma once

#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};   ///< world position, on the other collider's surface
    Vec3 normal{0, 1, 0};  ///< unit world direction from the other collider towards this one
    float separation = 0;  ///< distance between the surfaces; negative while they overlap
};

struct Collision {
    /// The other collider; valid for the duration of the callback.
    Collider* collider = nullptr;
    /// The other collider's rigid body, nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// Touching points of this step; empty in an Exit.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other body relative to this one before the step's contact response (m/s).
    Vec3 relativeVelocity{0, 0, 0};
    /// Total impulse the contact applied to this side during the step (N·s).
    Vec3 impulse{0, 0, 0};

    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace engine
