// A half-line in world space, as cameras give it for a screen point.
#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  ///< unit length
    /// The point `distance` world units along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
