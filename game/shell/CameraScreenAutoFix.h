// Widens the camera's vertical field of view on screens taller than 9:16, so the
// horizontal extent matches the designed one; wider screens keep the designed view.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CameraScreenAutoFix : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
