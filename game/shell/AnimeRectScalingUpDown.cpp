/*
 * Runs a repeating scale pulse as a chain of tweens and delayed calls. Start records the resting
 * scale, StartAnime resets to it, and DoAnime schedules its own next run on completion. idTween
 * follows whichever link is pending, so one Kill breaks the chain.
 */
#include "game/shell/AnimeRectScalingUpDown.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace game {

bool AnimeRectScalingUpDown::HasScale() const {
    // A squared length, so a scale shorter than about 0.00001 counts as not recorded.
    if (rectTarget && glm::dot(initScale, initScale) >= 1e-10f) return true;
    engine::Log::Line("ui", "no scale or no rectTarget");
    return false;
}

void AnimeRectScalingUpDown::Start() {
    if (!rectTarget) return;
    initScale = rectTarget->transform().localScale();
    StartAnime(false);
    isStarted = true;
}

void AnimeRectScalingUpDown::OnEnable() {
    // Before Start has recorded initScale there is nothing to restart from.
    if (isStarted) StartAnime(false);
}

void AnimeRectScalingUpDown::OnDisable() { world().tweens().Kill(idTween); }

void AnimeRectScalingUpDown::StartAnime(bool noDelay) {
    if (!HasScale()) return;
    // Kills the old chain first, or two would pulse the same element.
    world().tweens().Kill(idTween);
    rectTarget->transform().SetLocalScale(initScale);
    if (noDelay) {
        DoAnime();
    } else {
        idTween = world().tweens().DelayedCall(
            startDelay, [this] { DoAnime(); }, this);
    }
}

void AnimeRectScalingUpDown::DoAnime() {
    idTween = world()
                  .tweens()
                  .Scale(rectTarget->transform(), toScale, duringTime)
                  .SetLoops(loops, engine::LoopType::Yoyo)
                  .OnComplete([this] {
                      // Replaces the finished tween's handle, so that stopping during the rest
                      // works too.
                      idTween = world().tweens().DelayedCall(
                          interval, [this] { DoAnime(); }, this);
                  });
}

void AnimeRectScalingUpDown::StopAnime(bool isResetScale) {
    if (!HasScale()) return;
    world().tweens().Kill(idTween);
    if (isResetScale) rectTarget->transform().SetLocalScale(initScale);
}

}  // namespace game
