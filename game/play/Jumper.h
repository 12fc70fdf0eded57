// The jump pad: a body entering its trigger is thrown upwards by one impulse. Staying
// on the pad does nothing more; only leaving and entering again throws it again.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Props;
}  // namespace engine

namespace game {

class Jumper : public engine::Component {
public:
    /// Upward impulse, N·s, in world space.
    float jumpPower = 0.2f;

    /// Template property: "jumpPower".
    void Configure(engine::Props& props);

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
