// A rotating segment: turns itself about its local axes every physics step. The
// segment carries a kinematic rigid body, so the physics world knows its motion and a
// ball on it is carried round or pushed by contact.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Props;
}

namespace game {

class RotoSegment : public engine::Component {
public:
    /// Degrees per second about the local x, y and z axes.
    float xSpeed = 0;
    float ySpeed = 30;
    float zSpeed = 0;

    /// Template properties: "xSpeed", "ySpeed", "zSpeed".
    void Configure(engine::Props& props);

protected:
    void FixedUpdate() override;
};

}  // namespace game
