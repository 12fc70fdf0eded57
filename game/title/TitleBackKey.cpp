/*
 * Turns the back key into a press of a dialog's own close button.
 */
#include "game/title/TitleBackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game {

void TitleBackKey::Update() {
    const auto* input = world().GetSystem<engine::Input>();
    if (input != nullptr && input->GetKeyDown(engine::Key::Escape)) CloseTopmostDialog();
}

bool TitleBackKey::CloseTopmostDialog() {
    // Walked from the back because the last panel is drawn on top.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
        engine::GameObject* panel = *it;
        if (panel == nullptr || !panel->activeInHierarchy()) continue;
        for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>(true)) {
            if (b->gameObject().name() == "ButtonClose") {
                b->Press();
                // Stops after one press, so one key press closes one dialog; an open panel without
                // such a button passes the search to the next one below.
                return true;
            }
        }
    }
    return false;
}

}  // namespace game
