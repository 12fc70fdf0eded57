// The wind zone: while a body touches its trigger, every physics step, it is pushed by
// a steady force along the wind indicator's forward direction, so light balls drift
// more than heavy ones.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
class Props;
}  // namespace engine

namespace game {

class Wind : public engine::Component {
public:
    /// The object whose forward direction is the wind's (a child of the piece); not owned.
    engine::GameObject* windIndicator = nullptr;
    /// Force magnitude, N.
    float windPower = 0.1f;

    /// Template properties: "windIndicator" (child name), "windPower".
    void Configure(engine::Props& props);

protected:
    void Awake() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    std::string indicatorName_;
};

}  // namespace game
