// Builds the game's dialogs from code, as the scenes' templates: a DialogScript
// panel, and the message and help canvases of GUIController (a dimming backdrop
// with the GUIDialog, a frame that scales up, a message, an OK button). Every
// dialog is built closed (inactive) with its animations and end callbacks wired.
#pragma once

#include <string>

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class DialogScript;

class DialogBuilder {
public:
    /// Reference resolution of the dialog canvases, canvas units.
    static constexpr engine::Vec2 kReference{1080, 1920};

    /// A DialogScript panel under `parent` with a title, a message and a close button.
    static DialogScript& CreateDialogScript(engine::World& world, engine::GameObject& parent, const std::string& name,
                                            const std::string& message);
    /// "CanvasDialogMessage(Clone)": its OK button runs the dialog's confirm action.
    static engine::GameObject& CreateMessageCanvas(engine::World& world);
    /// "CanvasDialogHelp(Clone)": closing it fades it out and removes the canvas.
    static engine::GameObject& CreateHelpCanvas(engine::World& world);
};

}  // namespace game
