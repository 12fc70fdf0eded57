/*
 * Keeps the dialog's state in two switches, the object's active flag and the group's interactable
 * flag; it counts as shown while both are on. ShowDialog sets them together, while hiding clears
 * interactable first and leaves the object active until the hide clip ends, so OnHideAnimationEnd
 * can tell a finished hide from a dialog shown again meanwhile. The consent button registers a
 * callback that points at this dialog, and isClickedAdsConsentButton is set for as long as that
 * callback is outstanding.
 */
#include "game/title/DialogCannotPlayController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/AdsManager.h"
#include "game/play/PlaySession.h"
#include "game/shell/AppManager.h"
#include "game/shell/ConsentGate.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
void Play(engine::World& world, SEID id) {
    if (SoundManager* sm = SoundManager::Instance(world)) sm->PlaySE(id);
}
ConsentGate* Consent(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->UmpMng : nullptr;
}
}  // namespace

void DialogCannotPlayController::Start() {
    // A dialog already shown by the time Start runs is left alone; hiding it here would undo that
    // ShowDialog.
    if (IsShown()) return;
    canvasGroup->alpha = 0;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    gameObject().SetActive(false);
}

// A form still open when the title goes must not call back into the gone dialog.
void DialogCannotPlayController::OnDestroy() {
    if (!isClickedAdsConsentButton) return;
    if (AppManager* app = AppManager::Instance(world())) app->ReclaimConsentCallback();
}

bool DialogCannotPlayController::IsShown() const { return gameObject().activeSelf() && canvasGroup->interactable; }

void DialogCannotPlayController::ShowDialog() {
    gameObject().SetActive(true);
    Play(world(), SEID::ButtonOn);
    // Going back to the idle state first gives the show trigger the same starting point even when
    // a hide clip is still running.
    animator->Play(kIdleState);
    animator->SetTrigger(kShowTrigger);
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
}

void DialogCannotPlayController::HideDialog(bool noSound) {
    if (!noSound) Play(world(), SEID::ButtonBack);
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    // An inactive animator would never reach the clip's end, so it hides at once then.
    if (gameObject().activeInHierarchy() && animator->SetTrigger(kHideTrigger)) return;
    OnHideAnimationEnd();
}

void DialogCannotPlayController::OnHideAnimationEnd() {
    if (IsShown()) return;  // shown again while the hide clip ran
    canvasGroup->alpha = 0;
    gameObject().SetActive(false);
}

void DialogCannotPlayController::OnClickNonPersonalInfo() { PlaySession::Of(world()).Open(nonPersonalInfoURL); }

void DialogCannotPlayController::OnClickAdsConsent() {
    ConsentGate* consent = Consent(world());
    if (isClickedAdsConsentButton || consent == nullptr) return;
    // Set before ShowForm, so that a form which ends at once and calls back clears the flag
    // instead of having it set afterwards.
    isClickedAdsConsentButton = true;
    consent->SetCallbackConsentFormEnd([this] { CallbackConsentFormEnd(); });
    consent->ShowForm();
    Play(world(), SEID::ButtonOn);
}

void DialogCannotPlayController::CallbackConsentFormEnd() {
    isClickedAdsConsentButton = false;
    ConsentGate* consent = Consent(world());
    if (consent != nullptr && consent->CanRequestAds()) {
        AppManager* app = AppManager::Instance(world());
        if (app != nullptr && app->initializeAdSDKs) app->initializeAdSDKs();
        // Consent is false only under GDPR with ads not allowed; outside GDPR it is true whatever
        // CanShowAds says.
        if (auto* ads = Oskerby::AdsManager::Instance(world()))
            ads->SetIsConsent(!(consent->IsGDPR() && !consent->CanShowAds()));
    }
    HideDialog(false);
}

void DialogCannotPlayController::PushedCloseButton() { HideDialog(false); }

}  // namespace game
