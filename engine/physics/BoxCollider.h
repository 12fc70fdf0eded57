// A box-shaped collider, centred on the object's origin plus `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Full edge lengths in the object's local space (default 1, 1, 1).
    Vec3 size() const { return size_; }
    void SetSize(Vec3 s);

    /// Reads the common collider properties and "size".
    void Configure(Props& p);

protected:
    std::unique_ptr<ColliderShape> BuildShape(Vec3 scale, bool convexOnly) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
