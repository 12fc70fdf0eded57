// Scrolls the texture of this object's material every frame (the arrows of a speed
// strip, the sheen of some balls).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Props;
}

namespace game {

class ScrollUV : public engine::Component {
public:
    /// Direction of the scroll in texture space.
    engine::Vec2 direction{1, 0};
    /// Texture repeats per second along direction.
    float speed = 1;

    /// Template properties: "direction" (2 numbers), "speed".
    void Configure(engine::Props& props);

protected:
    void Update() override;
};

}  // namespace game
