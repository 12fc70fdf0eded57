/*
 * Sets the sibling scaler's match value once, at wake, from the screen's shape.
 */
#include "game/shell/CanvasScreenAutoFix.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/ScreenFit.h"

namespace game {

void CanvasScreenAutoFix::Awake() {
    auto* scaler = gameObject().GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const DeviceInfo& d = DeviceInfo::Of(world());
    const bool tall = ScreenFit::IsTall(static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight));
    // 0 follows the width and 1 the height: 1080 x 2400 gets 0, 1920 x 1080 gets 1.
    scaler->matchWidthOrHeight = tall ? 0.0f : 1.0f;
}

}  // namespace game
