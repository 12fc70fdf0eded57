// The title's dialog shown when play is refused because ads consent is missing: it
// says why and offers the consent form again, or closing. It is built hidden
// (transparent, not interactable, not catching touches) and lives with the title.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class DialogCannotPlayController : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr;  ///< the dialog's group; not owned
    bool isClickedAdsConsentButton = false;      ///< a consent form opened from here is still running

    /// Shows the dialog with the ButtonOn sound.
    void ShowDialog();
    /// Hides the dialog, with the ButtonBack sound unless `noSound`.
    void HideDialog(bool noSound);
    /// Reopens the consent form (ignored while one opened from here runs).
    void OnClickAdsConsent();
    /// The close button.
    void PushedCloseButton();
    /// The form reopened from here ended: the ad networks start when ads may be requested; the dialog closes.
    void CallbackConsentFormEnd();
    /// True while the dialog is shown.
    bool IsShown() const;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
