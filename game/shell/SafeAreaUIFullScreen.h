// Lets an element under the safe-area panel (SetCanvasBounds' panel) cover the whole
// screen all the same, so a dialog's dimming backdrop leaves no bright strips beside a
// notch or a home bar. Its anchors undo the panel's: the panel is stretched over its
// canvas by anchors alone, so the inverse of those anchors is the canvas.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIFullScreen : public engine::Component {
protected:
    void OnEnable() override;
    /// Follows the panel each frame: SetCanvasBounds moves it a frame after start.
    void LateUpdate() override;

private:
    void Cover();
};

}  // namespace game
