/*
 * Re-anchors an element every frame so that it covers its parent panel's whole canvas.
 */
#include "game/shell/SafeAreaUIFullScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

void SafeAreaUIFullScreen::OnEnable() { Cover(); }

void SafeAreaUIFullScreen::LateUpdate() { Cover(); }

void SafeAreaUIFullScreen::Cover() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* panel = rt != nullptr ? rt->parentRect() : nullptr;
    if (panel == nullptr) return;
    const engine::Vec2 span = panel->anchorMax - panel->anchorMin;
    if (span.x <= 0 || span.y <= 0) return;
    // A panel spanning 0.1 to 0.9 has span 0.8, giving anchors -0.125 and 1.125, which map back to
    // 0 and 1.
    rt->anchorMin = -panel->anchorMin / span;
    rt->anchorMax = (engine::Vec2(1) - panel->anchorMin) / span;
    rt->anchoredPosition = engine::Vec2(0);
    rt->sizeDelta = engine::Vec2(0);
}

}  // namespace game
