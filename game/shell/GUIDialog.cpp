/*
 * Plays the dialog through two animator bools, FadeIn on its own object and ScaleUp on the frame,
 * and reads ScaleUp back as the open state. Closing clears both; destroyScheduled_ keeps the
 * destruction from being scheduled twice.
 */
#include "game/shell/GUIDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"

namespace game {

engine::Animator* GUIDialog::OwnAnimator() const { return gameObject().GetComponent<engine::Animator>(); }

engine::Animator* GUIDialog::FrameAnimator() const {
    return imageDialogFrame ? imageDialogFrame->GetComponent<engine::Animator>() : nullptr;
}

void GUIDialog::ShowDialog() {
    gameObject().SetActive(true);
    if (auto* a = OwnAnimator()) a->SetBool("FadeIn", true);
    if (auto* f = FrameAnimator()) f->SetBool("ScaleUp", true);
}

void GUIDialog::SetMessageText(const std::string& msg) {
    if (textMessage) textMessage->text = msg;
}

void GUIDialog::CloseConfirmDialogYes() {
    auto* f = FrameAnimator();
    // The first close clears ScaleUp, so a second tap during the closing animation stops here. A
    // dialog without a frame animator ignores the confirm button.
    if (!f || !f->GetBool("ScaleUp")) return;
    CloseDialog();
    if (confirmEvent) confirmEvent();
}

void GUIDialog::CloseDialogDontDestroy() {
    if (auto* f = FrameAnimator()) f->SetBool("ScaleUp", false);
    if (auto* a = OwnAnimator()) a->SetBool("FadeIn", false);
}

void GUIDialog::CloseDialog() {
    CloseDialogDontDestroy();
    if (destroyScheduled_) return;
    destroyScheduled_ = true;
    engine::GameObject& root = transform().root().gameObject();
    world().Destroy(root, kDestroyDelay);
    // When the dialog is itself the root, the call above already covers it.
    if (&root != &gameObject()) world().Destroy(gameObject(), kDestroyDelay);
}

void GUIDialog::EndFadeOutAnimation() {
    gameObject().SetActive(false);
    engine::GameObject& root = transform().root().gameObject();
    // Other canvases are only hidden here, so one closed with CloseDialogDontDestroy can be shown
    // again.
    if (root.name() != "CanvasDialogHelp(Clone)" || destroyScheduled_) return;
    destroyScheduled_ = true;
    world().Destroy(root);
    world().Destroy(gameObject());
}

void GUIDialog::SetTextLevel(int level) {
    if (!textLevel) return;
    textLevel->SetActive(true);
    if (auto* t = textLevel->GetComponent<engine::Text>()) t->text = "Lv." + std::to_string(level);
}

}  // namespace game
