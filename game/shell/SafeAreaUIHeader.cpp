/*
 * Shifts the element once by an amount taken from ScreenFit, and does nothing without a
 * RectTransform or a CanvasScaler.
 */
#include "game/shell/SafeAreaUIHeader.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/ScreenFit.h"

namespace game {

void SafeAreaUIHeader::Start() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    const auto fit = ScreenFit::For(gameObject(), DeviceInfo::Of(world()));
    if (!rt || !fit || !fit->tall()) return;
    // Canvas y grows upward, hence the minus: 480 extra units lower it by 240.
    rt->anchoredPosition.y += -0.5f * fit->extraHeight;
}

}  // namespace game
