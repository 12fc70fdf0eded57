/*
 * Converts the bottom inset from screen pixels to canvas units once at start, then drops the
 * component 0.1 s later, whether or not it moved anything.
 */
#include "game/shell/SafeAreaUIFooterPos.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/ScreenFit.h"

namespace game {

void SafeAreaUIFooterPos::Start() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    const auto fit = ScreenFit::For(gameObject(), DeviceInfo::Of(world()));
    if (rt && fit && fit->safeHeight < fit->screenH - 1) {
        // With a reference height of 1920 on a 2400 px screen, a 100 px strip lifts the element by
        // 100 * 0.8 = 80.
        rt->anchoredPosition.y += std::trunc(fit->safeBottom * (fit->reference.y / fit->screenH));
    }
    StartCoroutine(RemoveSoon());
}

engine::Coroutine SafeAreaUIFooterPos::RemoveSoon() {
    co_await engine::WaitForSeconds(0.1);
    world().Destroy(*this);
}

}  // namespace game
