// Spins a UI element about its z axis in unscaled time, so loading and waiting marks
// keep turning while the game is paused (time scale 0).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Props;
class Transform;
}  // namespace engine

namespace game {

class UIRotator : public engine::Component {
public:
    /// Degrees per second; positive turns anticlockwise on the screen.
    float speed = 180;
    /// The element turned (its RectTransform's object); this object when not named.
    engine::Transform* rectTf = nullptr;

    /// Template properties: "speed", "rectTf" (child name; empty: this object).
    void Configure(engine::Props& props);

protected:
    void Awake() override;
    void Update() override;

private:
    std::string rectName_;
};

}  // namespace game
