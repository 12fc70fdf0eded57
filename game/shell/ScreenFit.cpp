/*
 * Combines the device's pixel sizes with the canvas's reference resolution into one set of
 * numbers.
 */
#include "game/shell/ScreenFit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/shell/DeviceInfo.h"

namespace game {

std::optional<ScreenFit> ScreenFit::For(const engine::GameObject& element, const DeviceInfo& device) {
    const auto* scaler = element.GetComponentInParent<engine::CanvasScaler>();
    // Both widths end up as divisors below, so a zero in either gives no fit.
    if (!scaler || scaler->referenceResolution.x <= 0 || device.screenWidth <= 0) return std::nullopt;
    ScreenFit f;
    f.screenW = static_cast<float>(device.screenWidth);
    f.screenH = static_cast<float>(device.screenHeight);
    f.reference = scaler->referenceResolution;
    const float s = f.screenW / f.reference.x;
    // On 1440 x 3200 px with a 1080 x 1920 reference, s is 1.333 and (3200 - 2560) / 1.333 gives
    // 480.
    f.extraHeight = (f.screenH - f.reference.y * s) / s;
    f.safeBottom = device.safeArea.y;
    f.safeHeight = device.safeArea.height;
    return f;
}

}  // namespace game
