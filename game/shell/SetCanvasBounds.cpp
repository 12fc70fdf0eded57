/*
 * Start only launches a coroutine, which waits one frame, reads the safe area and writes it to the
 * panel's anchors.
 */
#include "game/shell/SetCanvasBounds.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/DeviceInfo.h"

namespace game {

void SetCanvasBounds::Start() { StartCoroutine(FitNextFrame()); }

engine::Coroutine SetCanvasBounds::FitNextFrame() {
    co_await engine::NextFrame();
    const DeviceInfo& d = DeviceInfo::Of(world());
    if (!panel || d.screenWidth <= 0 || d.screenHeight <= 0) co_return;
    const engine::Rect a = d.safeArea;
    const float w = static_cast<float>(d.screenWidth), h = static_cast<float>(d.screenHeight);
    // On a 2400 px high screen, a safe area from y 120 with height 2160 gives vertical anchors
    // 0.05 and 0.95.
    panel->anchorMin = {a.x / w, a.y / h};
    panel->anchorMax = {(a.x + a.width) / w, (a.y + a.height) / h};
    engine::Log::Line("ui", "Safe area: ", a.x, ", ", a.y, ", ", a.width, ", ", a.height);
}

}  // namespace game
