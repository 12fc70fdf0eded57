// A pressable control: onClick when released over it after a press on it, and
// onPointerDown / onPointerUp for press-and-hold controls (the rotate buttons).
// Nothing is reported while it is not interactable.
#pragma once

#include "engine/core/Props.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    /// Reads "interactable", "transition" ("colorTint", "scale", "none").
    void Configure(Props& p);
    /// Acts as if clicked (scripts and keyboard shortcuts), when interactable.
    void Press();

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

}  // namespace engine
