// Routes the one pointer to UI elements: enter and exit as it moves, down, up and
// click (a click needs the release over the element that took the press), drags
// once it has moved past a threshold (a drag that starts over a button inside a
// scroll view takes the press away from the button), and the wheel. Keeps the
// selected object (keyboard focus for input fields).
#pragma once

#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class UISystem;

class EventSystem {
public:
    explicit EventSystem(UISystem& ui) : ui_(ui) {}

    /// Pixels the pointer must move while pressed before a drag begins.
    float dragThreshold = 10.0f;

    /// Handles one frame's pointer events in order.
    void Process(const std::vector<PointerEvent>& events);
    /// The element under the pointer after the last event, or nullptr.
    GameObject* hovered() const { return data_.pointerEnter; }
    /// True while the pointer is over an element that takes it (game input ignores such touches).
    bool IsPointerOverGameObject() const { return data_.pointerEnter != nullptr; }
    /// True when the latest press began over an element that takes the pointer (until the
    /// next press): that press is the UI's, and game input must not start anything on it.
    bool IsPressOverGameObject() const { return pressOverUi_; }
    GameObject* currentSelectedGameObject() const { return selected_; }
    /// Moves keyboard focus, telling the old and the new object.
    void SetSelectedGameObject(GameObject* go);
    /// Drops every reference to an object that is going away.
    void Forget(GameObject& go);

private:
    void Move(Vec2 p);
    void Down(Vec2 p);
    void Up(Vec2 p);
    void Scroll(Vec2 p, Vec2 delta);

    UISystem& ui_;
    PointerEventData data_;
    bool pressed_ = false;
    bool pressOverUi_ = false;
    GameObject* selected_ = nullptr;
};

/// The first object from `start` up through its parents with an active, enabled
/// component implementing H; the component goes to `out`.
template <class H>
GameObject* FindHandler(GameObject* start, H** out);

}  // namespace engine
