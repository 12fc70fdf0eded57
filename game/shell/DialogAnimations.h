// The clips every dialog plays. Opening scales the frame up from 0.6 with a slight
// overshoot while a dimming backdrop fades in (0.25 s); closing shrinks and fades
// it out in 0.2 s, well inside the 0.34 s after which a closed GUIDialog is
// destroyed. The close clips report their end through the callbacks given here.
#pragma once

#include <functional>

#include "engine/ui/Animator.h"

namespace game {

class DialogAnimations {
public:
    static constexpr float kOpenSeconds = 0.25f;  ///< open clips
    static constexpr float kCloseSeconds = 0.2f;  ///< close clips

    /// "flagOpen" on one animator: its object is the frame, with a CanvasGroup for the fade.
    static void AddFlagOpen(engine::Animator& a, std::function<void()> onClosed);
    /// "FadeIn" on the dialog's own animator: fades its CanvasGroup (the backdrop and all).
    static void AddFadeIn(engine::Animator& a, std::function<void()> onFadedOut);
    /// "ScaleUp" on the frame's animator.
    static void AddScaleUp(engine::Animator& a);
};

}  // namespace game
