/*
 * Drives the dialog through one animator bool, flagOpen. Both directions notify their listeners
 * last, so a listener already sees the new isOpened.
 */
#include "game/shell/DialogScript.h"

#include "engine/core/GameObject.h"

namespace game {

void DialogScript::EnsureAnimatorRuns() {
    // Without an animator nothing plays here, but the events still fire.
    if (!dialogAnimator) return;
    if (!dialogAnimator->enabled()) dialogAnimator->SetEnabled(true);
    if (!dialogAnimator->gameObject().activeInHierarchy()) dialogAnimator->gameObject().SetActive(true);
}

void DialogScript::OpenDialog() {
    gameObject().SetActive(true);
    isOpened = true;
    if (dialogAnimator) dialogAnimator->SetBool("flagOpen", true);
    EnsureAnimatorRuns();
    DialogOpenEvent.Invoke();
}

void DialogScript::CloseDialog() {
    isOpened = false;
    if (dialogAnimator) dialogAnimator->SetBool("flagOpen", false);
    EnsureAnimatorRuns();
    DialogCloseEvent.Invoke();
}

}  // namespace game
