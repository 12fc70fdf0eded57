#include "game/shell/DialogConfirmKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/shell/DialogDefaultButton.h"
#include "game/shell/DialogScript.h"
#include "game/shell/GUIDialog.h"

namespace game {

engine::Button* DialogConfirmKey::DefaultOf(engine::GameObject& dialog) {
    if (auto* named = dialog.GetComponent<DialogDefaultButton>(); named != nullptr && named->button != nullptr) {
        return named->button;
    }
    // Without a named default only an unambiguous button is pressed; with several, Enter
    // would have to guess what the player means.
    engine::Button* only = nullptr;
    for (engine::Button* b : dialog.GetComponentsInChildren<engine::Button>(false)) {
        if (!b->isActiveAndEnabled()) continue;
        if (only != nullptr) return nullptr;
        only = b;
    }
    return only;
}

// Covering is settled by the pointer's own test: of several open dialogs only the one
// drawn on top has a default button a tap at its centre reaches.
engine::Button* DialogConfirmKey::Target() {
    for (DialogScript* d : world().FindObjectsOfType<DialogScript>()) {
        if (!d->isOpened || !d->isActiveAndEnabled()) continue;
        engine::Button* b = DefaultOf(d->gameObject());
        if (b != nullptr && KeyboardPress::Reachable(world(), *b)) return b;
    }
    for (GUIDialog* d : world().FindObjectsOfType<GUIDialog>()) {
        if (!d->isActiveAndEnabled() || d->imageDialogFrame == nullptr) continue;
        const auto* frame = d->imageDialogFrame->GetComponent<engine::Animator>();
        if (frame == nullptr || !frame->GetBool("ScaleUp")) continue;
        engine::Button* b = DefaultOf(d->gameObject());
        if (b != nullptr && KeyboardPress::Reachable(world(), *b)) return b;
    }
    return nullptr;
}

void DialogConfirmKey::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    if (input == nullptr || !keys_.Pressed(*input, engine::Key::Return)) return;
    if (engine::Button* b = Target()) b->Press();
}

}  // namespace game
