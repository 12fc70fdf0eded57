// Opens the template dialogs of a scene: a help canvas made anew on every call, and
// one message dialog made on first use and reused for the life of the scene.
// Templates are builders that return the new canvas root.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class GUIDialog;

class GUIController : public engine::Component {
public:
    using Template = std::function<engine::GameObject&(engine::World&)>;

    Template messageDialogTemplate;                        ///< builds the message canvas (with a GUIDialog below it)
    Template helpCanvasTemplate;                           ///< builds "CanvasDialogHelp(Clone)"
    engine::GameObject* objDialogMessageCanvas = nullptr;  ///< made on first ShowDialogMessage
    GUIDialog* objPanelDialogMessage = nullptr;            ///< its dialog

    /// Makes a new help canvas and shows its dialog.
    void ShowDialogHelp();
    /// Shows the message dialog (made on first use) with this text.
    void ShowDialogMessage(const std::string& msg);

private:
    bool StillExists() const;
    uint64_t messageCanvasId_ = 0;
};

}  // namespace game
