// The back key on the title (Escape on a desktop): it closes the topmost open title
// dialog through that dialog's own close button, so closing by key and by tap are the
// same path. With no dialog open it does nothing.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class TitleBackKey : public engine::Component {
public:
    /// The dialogs' panels, each with its close button at "Card/ButtonClose", drawn bottom
    /// first; they belong to the title scene.
    std::vector<engine::GameObject*> dialogs;

    /// Presses the close button of the topmost open dialog; false when none is open.
    bool CloseTopmostDialog();

protected:
    void Update() override;
};

}  // namespace game
