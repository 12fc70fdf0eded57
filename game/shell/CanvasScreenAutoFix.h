// Makes the canvas scaler match the width on screens taller than 9:16 and the
// height otherwise, so the designed layout always fits.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CanvasScreenAutoFix : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
