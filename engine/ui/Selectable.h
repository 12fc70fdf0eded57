// Base of the pointer-driven controls (button, toggle, slider, scroll bar, input
// field): an interactable flag, and a transition that shows normal, highlighted,
// pressed and disabled states by tinting the target graphic or by scaling the
// element. A control is interactable only if it and every canvas group above it
// (up to one that ignores its parents) are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

struct ColorBlock {
    /// Tints for the states: neither hovered nor pressed, hovered, pressed, not interactable.
    Vec4 normalColor{1, 1, 1, 1};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;  ///< seconds, unscaled
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint, Scale };

    /// Off: the control shows its disabled state and reports nothing.
    bool interactable = true;
    /// How the states show.
    Transition transition = Transition::ColorTint;
    /// Tinted by the colour transition; defaults to the Graphic on this object.
    Graphic* targetGraphic = nullptr;
    /// Tints and fade time of the colour transition.
    ColorBlock colors;
    /// Scale of the element while pressed, for the Scale transition.
    float pressedScale = 0.92f;

    /// The flag, and every canvas group above up to one that ignores its parents.
    bool IsInteractable() const;
    /// The pointer is over the control / pressed on it now.
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }

    /// State changes from the event system; derived controls call these when they override them.
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Vec4 current_{1, 1, 1, 1};
    bool inside_ = false;
    bool down_ = false;
    bool snapped_ = false;
};

}  // namespace engine
