// The title's dialog shown when play is refused because ads consent is missing: it
// says why and offers the maker's page on non-personalised adverts, the consent form
// again, or closing. It starts hidden (transparent, not interactable, not catching
// touches, inactive) and lives with the title. Showing and hiding play the clips of
// its animator; the dialog goes inactive when the hide clip ends.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace game {

class DialogCannotPlayController : public engine::Component {
public:
    /// Animator state the dialog rests in before it is shown; its triggers.
    static constexpr const char* kIdleState = "Idol";
    static constexpr const char* kShowTrigger = "ShowDialog";
    static constexpr const char* kHideTrigger = "HideDialog";

    engine::CanvasGroup* canvasGroup = nullptr;  ///< the dialog's group; not owned
    /// Plays kIdleState and the two triggers; not owned. Absent: shown and hidden at once.
    engine::Animator* animator = nullptr;
    std::string nonPersonalInfoURL;          ///< the maker's page on non-personalised adverts
    bool isClickedAdsConsentButton = false;  ///< a consent form opened from here is still running

    /// Shows the dialog with the ButtonOn sound.
    void ShowDialog();
    /// Hides the dialog, with the ButtonBack sound unless `noSound`; it takes no touch from now on.
    void HideDialog(bool noSound);
    /// The end of the hide clip: the dialog goes inactive.
    void OnHideAnimationEnd();
    /// Opens nonPersonalInfoURL in the browser.
    void OnClickNonPersonalInfo();
    /// Reopens the consent form (ignored while one opened from here runs).
    void OnClickAdsConsent();
    /// The close button.
    void PushedCloseButton();
    /// The form reopened from here ended: the ad networks start when ads may be requested; the dialog closes.
    void CallbackConsentFormEnd();
    /// True while the dialog is shown and takes touches (false from the start of its hide).
    bool IsShown() const;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
