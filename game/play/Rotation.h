// A continuous spin of this object about its local axes, every frame (decorations of
// pieces and balls).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Props;
}

namespace game {

class Rotation : public engine::Component {
public:
    /// Multiplies direction; degrees per second.
    float speed = 2;
    /// Degrees per second about local x, y, z, before speed.
    engine::Vec3 direction{0, 1, 0};

    /// Template properties: "speed", "direction".
    void Configure(engine::Props& props);

protected:
    void Update() override;
};

}  // namespace game
