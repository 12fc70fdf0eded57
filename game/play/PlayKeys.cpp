#include "game/play/PlayKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game {

void PlayKeys::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    if (input == nullptr) return;
    using engine::Key;
    left_.button = rotateLeft;
    right_.button = rotateRight;
    Drive(left_, input->GetKey(Key::Left) || input->GetKey(Key::A));
    Drive(right_, input->GetKey(Key::Right) || input->GetKey(Key::D));
    // Both are asked every frame, so a key held through a phase change is not a new press later.
    const bool space = keys_.Pressed(*input, Key::Space);
    const bool p = keys_.Pressed(*input, Key::P);
    if (space && KeyboardPress::Reachable(world(), *cameraSwitch)) cameraSwitch->Press();
    if (p) {
        engine::Button* target = pauseMenu->activeInHierarchy() ? resume : pause;
        if (KeyboardPress::Reachable(world(), *target)) target->Press();
    }
}

// A press starts only where a tap could; the release always comes, even when the button
// went away meanwhile (the play ended), so a held key never leaves the view turning.
void PlayKeys::Drive(Hold& hold, bool keyHeld) {
    if (hold.button == nullptr) return;
    if (hold.pressed) {
        if (!keyHeld || !hold.button->isActiveAndEnabled()) Release(hold);
        return;
    }
    if (keyHeld && KeyboardPress::Reachable(world(), *hold.button) && hold.button->IsInteractable()) {
        hold.pressed = true;
        hold.button->onPointerDown.Invoke();
    }
}

void PlayKeys::Release(Hold& hold) {
    if (!hold.pressed || hold.button == nullptr) return;
    hold.pressed = false;
    hold.button->onPointerUp.Invoke();
}

void PlayKeys::OnDisable() {
    Release(left_);
    Release(right_);
}

}  // namespace game
