// A capsule-shaped collider: a cylinder with half-sphere ends along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    /// Metres (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float r);
    /// Total length including both ends (default 2); never less than twice the radius.
    float height() const { return height_; }
    void SetHeight(float h);
    /// Local axis of the length: 0 = x, 1 = y (default), 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);

    /// Reads the common collider properties and "radius", "height", "direction".
    void Configure(Props& p);

protected:
    std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convexOnly) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
