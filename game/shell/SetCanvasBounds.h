// Fits a panel into the screen's safe area (notches, rounded corners): one frame
// after start, the panel's anchors become the safe area in screen fractions.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace game {

class SetCanvasBounds : public engine::Component {
public:
    engine::RectTransform* panel = nullptr;  ///< the panel to fit; not owned

protected:
    void Start() override;

private:
    engine::Coroutine FitNextFrame();
};

}  // namespace game
