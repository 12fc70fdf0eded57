/*
 * Multiplies the sibling camera's field of view once, at wake, by a factor taken from the screen's
 * shape.
 */
#include "game/shell/CameraScreenAutoFix.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/ScreenFit.h"

namespace game {

void CameraScreenAutoFix::Awake() {
    auto* cam = gameObject().GetComponent<engine::Camera>();
    const DeviceInfo& d = DeviceInfo::Of(world());
    if (!cam || d.screenWidth <= 0 || d.screenHeight <= 0) return;
    const float aspect = static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight);
    // With a 9:16 reference, 1080 x 2400 has aspect 0.45, so the factor is 0.5625 / 0.45 = 1.25.
    cam->fieldOfView *= std::max(1.0f, ScreenFit::kReferenceAspect / aspect);
}

}  // namespace game
