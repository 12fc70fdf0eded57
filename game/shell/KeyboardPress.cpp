/*
 * Turns key state into single presses by remembering for each key whether it was held at the last
 * call, and tests a button by a raycast at its centre.
 */
#include "game/shell/KeyboardPress.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace game {

bool KeyboardPress::Pressed(const engine::Input& input, engine::Key key) {
    bool& wasHeld = held_[static_cast<size_t>(key)];
    // A press and release inside one frame still counts: GetKeyDown holds it.
    const bool fresh = input.GetKeyDown(key) && !wasHeld;
    // Stored after the test: a repeat that ends with the key down leaves this true, so the next
    // GetKeyDown is not fresh.
    wasHeld = input.GetKey(key);
    return fresh;
}

bool KeyboardPress::Reachable(engine::World& world, const engine::Button& button) {
    if (!button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    engine::UISystem* ui = world.GetSystem<engine::UISystem>();
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (ui == nullptr || rect == nullptr) return false;
    const engine::GameObject* hit = ui->Raycast(rect->ScreenCenter());
    // The hit may be a child of the button, so its ancestors are searched too.
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &button.gameObject()) return true;
    }
    return false;
}

}  // namespace game
