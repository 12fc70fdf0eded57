// A ball-shaped collider. Its radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Metres in the object's local space (default 0.5); negative values are taken as 0.
    float radius() const { return radius_; }
    void SetRadius(float r);

    /// Reads the common collider properties and "radius".
    void Configure(Props& p);

protected:
    std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convexOnly) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
