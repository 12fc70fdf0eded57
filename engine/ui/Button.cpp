/*
 * Turns pointer messages and scripted presses into the button's own events, on top of the press
 * state it inherits.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Configure(Props& p) {
    p.Bool("interactable", interactable);
    std::string t;
    // Any string other than "scale" or "none" selects ColorTint.
    if (p.String("transition", t))
        transition = t == "scale" ? Transition::Scale : t == "none" ? Transition::None : Transition::ColorTint;
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Read before the base class handles the release, so the event depends on the state during the
    // hold.
    const bool wasDown = isPointerDown();
    Selectable::OnPointerUp(e);
    if (wasDown) onPointerUp.Invoke();
}

}  // namespace engine
