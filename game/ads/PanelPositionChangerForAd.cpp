/*
 * Scales a panel's anchored y once, in Start, by the screen's aspect ratio relative to fBaseRate;
 * ShiftedPosition does the arithmetic without touching the panel.
 */
#include "game/ads/PanelPositionChangerForAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Oskerby {

engine::Vec2 PanelPositionChangerForAd::ShiftedPosition(engine::Vec2 anchored, float width, float height) const {
    if (width >= static_cast<float>(widthNoChangeMin) || height <= 0 || fBaseRate <= 0) return anchored;
    // At 720 by 1600 the ratio is 0.45 / 0.5625 = 0.8, so a y of -200 becomes -160.
    const float rate = (width / height) / fBaseRate;
    return {anchored.x, anchored.y * rate};
}

void PanelPositionChangerForAd::Start() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    const auto* ui = world().GetSystem<engine::UISystem>();
    if (rt == nullptr || ui == nullptr) return;
    const engine::Vec2 screen = ui->screenSize();
    rt->anchoredPosition = ShiftedPosition(rt->anchoredPosition, screen.x, screen.y);
}

}  // namespace Oskerby
