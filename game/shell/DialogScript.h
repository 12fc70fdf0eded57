// The animated dialog behind every dialog of the game: opening shows its object and
// plays the open clip, closing plays the close clip, which hides the object when it
// ends. Listeners of the two events learn of every open and close.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UIEvent.h"

namespace game {

class DialogScript : public engine::Component {
public:
    engine::Animator* dialogAnimator = nullptr;  ///< bool "flagOpen"; not owned
    engine::UIEvent<> DialogOpenEvent;           ///< after every open
    engine::UIEvent<> DialogCloseEvent;          ///< after every close
    bool isOpened = false;                       ///< between an open and the next close

    /// Shows the dialog and plays its open animation.
    void OpenDialog();
    /// Plays the close animation; the object stays active until that ends.
    void CloseDialog();
    /// True between an open and the next close.
    bool IsDialogOpened() const { return isOpened; }

private:
    void EnsureAnimatorRuns();
};

}  // namespace game
