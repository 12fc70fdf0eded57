/*
 * Keeps the hover and press flags set by pointer events and turns them, once per Update, into a
 * tint or a scale. The event methods only record state, so a derived control that overrides one
 * must call the base version or the visuals miss it.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        // A disabled group counts as absent: it neither blocks the control nor ends the walk.
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerEnter(PointerEventData&) { inside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { inside_ = false; }
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) down_ = true;
}
// Clears without asking IsInteractable, so a control switched off during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) { down_ = false; }

void Selectable::OnDisable() {
    inside_ = down_ = false;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->transitionScale = 1.0f;
    if (targetGraphic && !targetGraphic->isDestroyed()) targetGraphic->tint = Vec4(1);
    // Makes the first tint after re-enabling jump to its goal instead of fading from the old
    // colour.
    snapped_ = false;
}

void Selectable::Update() {
    const bool on = IsInteractable();
    if (transition == Transition::ColorTint && targetGraphic && !targetGraphic->isDestroyed()) {
        const Vec4 goal = !on       ? colors.disabledColor
                          : down_   ? colors.pressedColor
                          : inside_ ? colors.highlightedColor
                                    : colors.normalColor;
        const float dt = static_cast<float>(world().time().unscaledDeltaTime());
        const float k = colors.fadeDuration > 0 ? std::clamp(dt / colors.fadeDuration, 0.0f, 1.0f) : 1.0f;
        // Covers a share of the remaining distance each frame, so the fade slows towards its goal:
        // 0.02 s of a 0.1 s fade moves 20% of what is left.
        current_ = snapped_ ? glm::mix(current_, goal, k) : goal;
        snapped_ = true;
        targetGraphic->tint = current_;
    }
    if (transition == Transition::Scale) {
        if (auto* rt = gameObject().GetComponent<RectTransform>())
            rt->transitionScale = (on && down_) ? pressedScale : 1.0f;
    }
}

}  // namespace engine
