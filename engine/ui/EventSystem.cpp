/*
 * Turns a frame's pointer events into calls on handler interfaces found on UI objects. Each move
 * raycasts for the object under the pointer, and press, release and wheel then work from that
 * stored result. FindHandler climbs the parents to choose a receiver, while Send delivers to one
 * known object. The press, drag and hover objects are raw pointers shared between the steps, so
 * Forget must be called for an object before it goes away.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UISystem.h"

namespace engine {

template <class H>
GameObject* FindHandler(GameObject* start, H** out) {
    for (GameObject* go = start; go;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        // A destroyed object ends the search, even if its parents have a handler. `out` is not
        // written when nothing is found, so callers start it at nullptr.
        if (go->isDestroyed()) return nullptr;
        for (const auto& c : go->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (out) *out = h;
                return go;
            }
        }
    }
    return nullptr;
}

// The template's body is visible only here, so other source files can link only against the types
// listed; a new type used elsewhere needs its own line.
template GameObject* FindHandler<IPointerEnterHandler>(GameObject*, IPointerEnterHandler**);
template GameObject* FindHandler<IPointerClickHandler>(GameObject*, IPointerClickHandler**);
template GameObject* FindHandler<IDragHandler>(GameObject*, IDragHandler**);

namespace {

// Sends an event to the first handler on `go` itself (not its parents).
template <class H, class F>
bool Send(GameObject* go, F&& call) {
    // Accepts null, so callers need not check whether there is a receiver.
    if (!go || go->isDestroyed()) return false;
    for (const auto& c : go->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c.get())) {
            call(*h);
            return true;
        }
    }
    return false;
}

}  // namespace

void EventSystem::Process(const std::vector<PointerEvent>& events) {
    for (const PointerEvent& e : events) {
        switch (e.kind) {
            case PointerEvent::Kind::Move:
                Move(e.position);
                break;
            case PointerEvent::Kind::Down:
                // A touch can land far from the last position, so the hover target is refreshed
                // before the press or release uses it.
                Move(e.position);
                Down(e.position);
                break;
            case PointerEvent::Kind::Up:
                Move(e.position);
                Up(e.position);
                break;
            case PointerEvent::Kind::Scroll:
                // For the wheel, the event's position field carries the scroll amount; the pointer
                // stays where it was.
                Scroll(data_.position, e.position);
                break;
        }
    }
}

void EventSystem::Move(Vec2 p) {
    data_.delta = p - data_.position;
    data_.position = p;
    GameObject* hit = ui_.Raycast(p);
    // Enter and exit go to the nearest handler up the tree, so moving between two
    // children of one button does not make the button flicker.
    GameObject* oldEnter = FindHandler<IPointerEnterHandler>(data_.pointerEnter, nullptr);
    GameObject* newEnter = FindHandler<IPointerEnterHandler>(hit, nullptr);
    data_.pointerEnter = hit;
    if (oldEnter != newEnter) {
        Send<IPointerExitHandler>(oldEnter, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        Send<IPointerEnterHandler>(newEnter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
    if (!pressed_ || !data_.pointerDrag) return;
    // A press at (100, 100) moved to (106, 108) has gone exactly 10 pixels, which starts a drag at
    // the default threshold. That same move then sends both OnBeginDrag and OnDrag.
    if (!data_.dragging && glm::length(p - data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        // When another object takes the drag, the pressed one gets its release now and can no
        // longer be clicked. An object that handles both keeps its press and may still be clicked.
        if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
            Send<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            data_.pointerPress = nullptr;
        }
        Send<IBeginDragHandler>(data_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    if (data_.dragging) Send<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Down(Vec2 p) {
    // A second press before the release is ignored, so it cannot replace the objects the first one
    // chose.
    if (pressed_) return;
    pressed_ = true;
    data_.pressPosition = p;
    // The move just made may have set a large jump; the press itself counts as no movement.
    data_.delta = Vec2(0);
    data_.dragging = false;
    data_.eligibleForClick = true;
    GameObject* hit = data_.pointerEnter;
    pressOverUi_ = hit != nullptr;
    IPointerDownHandler* down = nullptr;
    GameObject* press = FindHandler<IPointerDownHandler>(hit, &down);
    if (down) down->OnPointerDown(data_);
    // An object that handles only clicks still has to be remembered as pressed, or Up could not
    // match it.
    if (!press) press = FindHandler<IPointerClickHandler>(hit, nullptr);
    data_.pointerPress = press;
    data_.pointerDrag = FindHandler<IDragHandler>(hit, nullptr);
    Send<IInitializePotentialDragHandler>(
        data_.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    // Pressing anything moves keyboard focus there, or clears it over empty space.
    GameObject* select = nullptr;
    // The nearest object with a handler wins, as the loop stops once one is found.
    for (GameObject* go = hit; go && !select;
         go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : go->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<ISelectHandler*>(c.get())) select = go;
        }
    }
    SetSelectedGameObject(select);
}

void EventSystem::Up(Vec2 p) {
    if (!pressed_) return;
    pressed_ = false;
    data_.position = p;
    GameObject* press = data_.pointerPress;
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* clickUnder = FindHandler<IPointerClickHandler>(data_.pointerEnter, nullptr);
    // The release must be over the same object as the press. It is null if a drag took the press
    // away, and then no click follows.
    if (press && press == clickUnder && data_.eligibleForClick) {
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) Send<IEndDragHandler>(data_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // Cleared only after the calls above, so release, click and end-of-drag handlers can still see
    // whether this was a drag.
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    data_.eligibleForClick = false;
}

void EventSystem::Scroll(Vec2, Vec2 delta) {
    data_.scrollDelta = delta;
    IScrollHandler* h = nullptr;
    FindHandler<IScrollHandler>(data_.pointerEnter, &h);
    if (h) h->OnScroll(data_);
    // Reset so that later events do not carry an old wheel amount.
    data_.scrollDelta = Vec2(0);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (go == selected_) return;
    GameObject* old = selected_;
    // Changed before the calls, so both handlers already see the new selection, and selecting the
    // same object again from one of them returns at once.
    selected_ = go;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Send<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Forget(GameObject& go) {
    // Nothing is sent to the object here: it gets no exit, release or deselect. The press itself
    // stays open until Up.
    if (data_.pointerEnter == &go) data_.pointerEnter = nullptr;
    if (data_.pointerPress == &go) data_.pointerPress = nullptr;
    if (data_.pointerDrag == &go) {
        data_.pointerDrag = nullptr;
        data_.dragging = false;
    }
    if (selected_ == &go) selected_ = nullptr;
}

}  // namespace engine
