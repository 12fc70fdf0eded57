// What the event system tells UI components about the pointer, and the handler
// interfaces a component implements to hear it. The event system sends each
// event to the first object, from the one under the pointer up through its
// parents, that has an active component implementing the handler.
#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position{0, 0};       ///< screen pixels, bottom left
    Vec2 delta{0, 0};          ///< movement since the last event
    Vec2 pressPosition{0, 0};  ///< where the pointer went down
    Vec2 scrollDelta{0, 0};
    GameObject* pointerEnter = nullptr;  ///< what is under the pointer
    GameObject* pointerPress = nullptr;  ///< what took the press
    GameObject* pointerDrag = nullptr;   ///< what takes drags
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
/// Keyboard focus: the input field takes it when pressed and loses it when something else is.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
