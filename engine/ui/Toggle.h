// An on/off control: a click flips isOn, shows or hides its check graphic and
// reports onValueChanged. Toggles in one ToggleGroup allow one "on" at a time.
#pragma once

#include <string>

#include "engine/core/Props.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Shown while on (the check mark); found by the "graphic" path when set from a template.
    Graphic* graphic = nullptr;
    ToggleGroup* group = nullptr;
    UIEvent<bool> onValueChanged;

    /// Reads "isOn", "interactable", "graphic" (child path of the check mark).
    void Configure(Props& p);
    bool isOn() const { return isOn_; }
    /// Sets the state; reports onValueChanged when it changed.
    void SetIsOn(bool on);
    /// Sets the state without reporting it.
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Refresh();
    bool isOn_ = true;
    std::string graphicPath_;
};

class ToggleGroup : public Component {
public:
    /// Whether every toggle of the group may be off.
    bool allowSwitchOff = false;
    /// Turns every other toggle of the group off (called by a toggle turning on).
    void NotifyOn(Toggle& on);
};

}  // namespace engine
