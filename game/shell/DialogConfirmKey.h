// Enter confirms the topmost open dialog on every scene: it presses the dialog's
// default button (DialogDefaultButton), or its only button when it names none, as
// a tap would, and only when a tap could reach that button (nothing covers it,
// it is interactable). Open dialogs are the DialogScripts between open and close
// and the shown GUIDialogs. It sits on the application manager's persistent object.
#pragma once

#include "engine/core/Component.h"
#include "game/shell/KeyboardPress.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class DialogConfirmKey : public engine::Component {
public:
    /// The button Enter would press now, or nullptr when no open dialog has a reachable one.
    engine::Button* Target();

protected:
    void Update() override;

private:
    engine::Button* DefaultOf(engine::GameObject& dialog);
    KeyboardPress keys_;
};

}  // namespace game
