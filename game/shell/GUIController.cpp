#include "game/shell/GUIController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/GUIDialog.h"

namespace game {

// Looked up by id, never through the stored pointer, which may point at freed memory.
bool GUIController::StillExists() const {
    for (engine::GameObject* go : world().AllObjects()) {
        if (go->id() == messageCanvasId_) return !go->isDestroyed();
    }
    return false;
}

void GUIController::ShowDialogHelp() {
    if (!helpCanvasTemplate) {
        engine::Log::Line("ui", "GUIController: no help canvas template");
        return;
    }
    engine::GameObject& canvas = helpCanvasTemplate(world());
    if (auto* d = canvas.GetComponentInChildren<GUIDialog>(true)) d->ShowDialog();
}

void GUIController::ShowDialogMessage(const std::string& msg) {
    // A message dialog closed with CloseDialog destroys its canvas; the next message
    // then builds a fresh one instead of talking to a removed object.
    if (objDialogMessageCanvas && !StillExists()) {
        objDialogMessageCanvas = nullptr;
        objPanelDialogMessage = nullptr;
    }
    if (!objDialogMessageCanvas) {
        if (!messageDialogTemplate) {
            engine::Log::Line("ui", "GUIController: no message dialog template");
            return;
        }
        objDialogMessageCanvas = &messageDialogTemplate(world());
        messageCanvasId_ = objDialogMessageCanvas->id();
    }
    if (!objPanelDialogMessage) objPanelDialogMessage = objDialogMessageCanvas->GetComponentInChildren<GUIDialog>(true);
    if (!objPanelDialogMessage) return;
    objPanelDialogMessage->SetMessageText(msg);
    objPanelDialogMessage->ShowDialog();
}

}  // namespace game
