// The speed strip: while a body touches its trigger, every physics step, it is
// accelerated along the strip's forward direction, whatever its mass.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
class Props;
}  // namespace engine

namespace game {

class Booster : public engine::Component {
public:
    /// Acceleration along the strip's forward direction, m/s².
    float boosterPower = 10;

    /// Template property: "boosterPower".
    void Configure(engine::Props& props);

protected:
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace game
