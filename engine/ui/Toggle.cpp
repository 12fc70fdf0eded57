/*
 * Flips a stored flag on click, mirrors it in the check graphic's enabled state, and lets a group
 * switch its other members off.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::Configure(Props& p) {
    p.Bool("isOn", isOn_);
    p.Bool("interactable", interactable);
    p.String("graphic", graphicPath_);
}

void Toggle::Awake() {
    Selectable::Awake();
    if (!graphic && !graphicPath_.empty()) {
        if (Transform* t = transform().Find(graphicPath_)) graphic = t->gameObject().GetComponent<Graphic>();
    }
    Refresh();
}

void Toggle::Update() {
    Selectable::Update();
    Refresh();
}

void Toggle::Refresh() {
    if (graphic && !graphic->isDestroyed()) graphic->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Refresh();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // The group's last "on" toggle cannot be clicked off unless the group allows it.
    if (!on && group && !group->allowSwitchOff) return;
    isOn_ = on;
    Refresh();
    // Runs after isOn_ is set, so the others report false before this toggle reports true.
    if (on && group) group->NotifyOn(*this);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::NotifyOn(Toggle& on) {
    for (Toggle* t : world().FindObjectsOfType<Toggle>()) {
        if (t != &on && t->group == this && t->isOn()) {
            // SetIsOn would refuse to switch off here when allowSwitchOff is false, so the event
            // is raised separately.
            t->SetIsOnWithoutNotify(false);
            t->onValueChanged.Invoke(false);
        }
    }
}

}  // namespace engine
