// The template dialog: a dimming backdrop on this object (animator bool "FadeIn")
// and a frame that scales up (animator bool "ScaleUp" on imageDialogFrame). A
// confirm tap closes it and runs the confirm action once; a closed dialog
// destroys its whole canvas 0.34 s later, after its close animation has ended.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Animator;
}  // namespace engine

namespace game {

class GUIDialog : public engine::Component {
public:
    using confirmAction = std::function<void()>;

    static constexpr double kDestroyDelay = 0.34;  ///< seconds from CloseDialog to destruction

    engine::GameObject* imageDialogFrame = nullptr;  ///< carries the "ScaleUp" animator; not owned
    engine::Text* textMessage = nullptr;             ///< may be absent
    engine::GameObject* textLevel = nullptr;         ///< holds a Text; hidden until SetTextLevel
    confirmAction confirmEvent;                      ///< run by CloseConfirmDialogYes

    /// Shows the dialog and plays its open animations.
    void ShowDialog();
    /// Sets the message when the dialog has a message text.
    void SetMessageText(const std::string& msg);
    /// The action the confirm button runs.
    void SetConfirmEvent(confirmAction action) { confirmEvent = std::move(action); }
    /// Confirm button: closes and runs the confirm action, only while open and not closing.
    void CloseConfirmDialogYes();
    /// Plays the close animations and destroys the dialog's canvas 0.34 s later.
    void CloseDialog();
    /// Plays the close animations only; the dialog can be shown again.
    void CloseDialogDontDestroy();
    /// Called when the fade-out clip ends: hides the dialog (and removes a help canvas).
    void EndFadeOutAnimation();
    /// Shows "Lv." followed by the level on the level text.
    void SetTextLevel(int level);

private:
    engine::Animator* OwnAnimator() const;
    engine::Animator* FrameAnimator() const;
    bool destroyScheduled_ = false;
};

}  // namespace game
