/*
 * Adds ScreenFit's extra canvas height to the element's own size once at start.
 */
#include "game/shell/SafeAreaUIHeightFill.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/ScreenFit.h"

namespace game {

void SafeAreaUIHeightFill::Start() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    const auto fit = ScreenFit::For(gameObject(), DeviceInfo::Of(world()));
    if (!rt || !fit || !fit->tall()) return;
    // Added to the designed value, not set: a sizeDelta.y of 200 with 480 extra becomes 680.
    rt->sizeDelta.y += fit->extraHeight;
}

}  // namespace game
