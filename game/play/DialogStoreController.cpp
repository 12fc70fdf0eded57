/*
 * Builds the shop dialog's object tree and then runs its opening, closing and one-time exchange.
 * Create adds the controller, fills its widget pointers and binds the two buttons, and the other
 * methods depend on those pointers being set. Prepare settles the closed look and the offer once,
 * for whichever of Start and ShowDialog comes first. DrawState turns the player's record and the
 * stored offer into the status line, so it runs after either has changed.
 */
#include "game/play/DialogStoreController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "game/play/HudKit.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/RewardTicketButton.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Null when the world has no AppManager or the manager holds no record; callers treat both as a
// player who cannot buy.
Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}

// Any support value other than 1 counts as off. The price itself is enough: a balance of 50
// passes, 49 does not.
bool CanBuy(const Data& d) {
    return d.shotSupportOn() != 1 && d.ticketCount() >= DialogStoreController::PriceShotSupport;
}

}  // namespace

void DialogStoreController::Start() {
    // Read before Prepare, which sets the flag. If ShowDialog ran before Start, switching the
    // object off here would close a dialog that has just been opened.
    const bool openedBeforeStart = prepared_;
    Prepare();
    if (!openedBeforeStart) gameObject().SetActive(false);
}

// What the scene start decides, once: the dialog hidden and the offer fixed for this visit.
void DialogStoreController::Prepare() {
    // A second run would hide an open dialog and decide the offer again, so later calls change
    // nothing.
    if (prepared_) return;
    prepared_ = true;
    canvasGroup->alpha = 0;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
    const Data* d = PlayerData(world());
    isShotSuppotEnable = d != nullptr && CanBuy(*d);
    // Stays off even when the offer holds; ShowDialog copies the offer to the button.
    btnShotSupport->interactable = false;
    DrawState();
}

void DialogStoreController::ShowDialog() {
    // The dialog can be asked for before its own Start has run; the closed state and the offer
    // must exist before they are built upon.
    Prepare();
    gameObject().SetActive(true);
    if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::ButtonOn);
    // Resets the pose to alpha 0 and card scale 0.6, the first keys of the show clip, so reopening
    // in the middle of a hide starts from the same picture.
    animator->Play("Idol");
    animator->SetTrigger("ShowDialog");
    // Input is taken at once, not at the end of the animation, so the buttons already answer
    // during the quarter-second pop.
    canvasGroup->interactable = true;
    canvasGroup->blocksRaycasts = true;
    btnShotSupport->interactable = isShotSuppotEnable;
    DrawState();
}

void DialogStoreController::PushedShotSupportButton() {
    Data* d = PlayerData(world());
    // Tests the record as it is now, not the stored offer. With 60 tickets at scene start and 20
    // spent since, the offer still stands but the 40 left are refused here, and nothing is
    // changed.
    if (d == nullptr || !CanBuy(*d)) {
        engine::Log::Line("DialogStoreController", "shot support not exchanged: already on or too few tickets");
        return;
    }
    if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::ButtonOn);
    d->SetShotSupportOn(true);
    d->BuyShotSupport(PriceShotSupport);
    btnShotSupport->interactable = false;
    // Cleared along with the button, because ShowDialog copies this flag back to the button on the
    // next opening.
    isShotSuppotEnable = false;
    DrawState();
}

void DialogStoreController::PushedCloseButton() { HideDialog(false); }

void DialogStoreController::HideDialog(bool noSound) {
    if (!noSound) {
        if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::ButtonBack);
    }
    // The object is not deactivated, so the animator can play the fade. The two input flags drop
    // immediately, and presses during the fade no longer reach the dialog.
    animator->SetTrigger("HideDialog");
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
}

void DialogStoreController::DrawState() {
    const Data* d = PlayerData(world());
    // Support already on outranks the offer. Without a record this is false, and the text falls to
    // one of the two ticket messages.
    const bool on = d != nullptr && d->shotSupportOn() == 1;
    if (on) {
        textShotSupportState->text =
            isJP_ ? "交換済み：次のプレイから表示されます" : "Unlocked: shown from your next play";
    } else if (isShotSuppotEnable) {
        // The price is written out in these strings and on the buy button, so a change of
        // PriceShotSupport must be carried over by hand.
        textShotSupportState->text = isJP_ ? "チケット50枚で交換できます" : "Exchange 50 tickets to unlock";
    } else {
        textShotSupportState->text = isJP_ ? "チケットが50枚必要です" : "You need 50 tickets";
    }
}

// ---- building -------------------------------------------------------------------------

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Ease;
using engine::Vec2;

// Clip lengths that the key times below are fractions of, so changing one stretches or shortens
// its whole clip in proportion.
constexpr float kOpen = 0.25f;
constexpr float kClose = 0.2f;

// The backdrop fades while the card pops: up past full size, then settling.
void AddClips(engine::Animator& a) {
    // The empty path addresses the animator's own object, which carries the canvas group; "Card"
    // is the child that Create makes under that name, so the two must be renamed together.
    a.AddClip(AnimationClip{"Idol",
                            {{"", AnimatedProperty::GroupAlpha, {{0, 0}}, Ease::Linear},
                             {"Card", AnimatedProperty::Scale, {{0, 0.6f}}, Ease::Linear}},
                            false,
                            {}});
    // With kOpen at 0.25 the backdrop is opaque at 0.15, the card peaks at 1.06 at 0.175 and rests
    // at full size at 0.25.
    a.AddClip(AnimationClip{
        "ShowDialog",
        {{"", AnimatedProperty::GroupAlpha, {{0, 0}, {kOpen * 0.6f, 1}}, Ease::OutQuad},
         {"Card", AnimatedProperty::Scale, {{0, 0.6f}, {kOpen * 0.7f, 1.06f}, {kOpen, 1}}, Ease::OutQuad}},
        false,
        {}});
    // Starts from the end pose of the show clip. With kClose at 0.2 the card swells to 1.04 at
    // 0.06, then shrinks to 0.7 as the alpha reaches 0.
    a.AddClip(AnimationClip{
        "HideDialog",
        {{"", AnimatedProperty::GroupAlpha, {{0, 1}, {kClose, 0}}, Ease::InQuad},
         {"Card", AnimatedProperty::Scale, {{0, 1}, {kClose * 0.3f, 1.04f}, {kClose, 0.7f}}, Ease::InQuad}},
        false,
        {}});
    a.AddTrigger("ShowDialog", "ShowDialog");
    a.AddTrigger("HideDialog", "HideDialog");
}

}  // namespace

DialogStoreController& DialogStoreController::Create(engine::World& w, engine::GameObject& canvas, bool isJP) {
    HudKit kit(w);
    auto T = [isJP](const char* en, const char* ja) { return isJP ? ja : en; };

    engine::GameObject& root = engine::CreateStretchedUiObject(w, "DialogStore", canvas);
    root.AddComponent<engine::Image>().color = HudKit::kDim;
    auto& store = root.AddComponent<DialogStoreController>();
    store.isJP_ = isJP;
    store.canvasGroup = &kit.Group(root, 0);
    auto& anim = root.AddComponent<engine::Animator>();
    anim.useUnscaledTime = true;  // the shop works the same whether or not the play is paused
    AddClips(anim);
    store.animator = &anim;

    // The card, top to bottom: title, balance, the shot-support offer, a video for tickets, close.
    engine::GameObject& card = kit.Ui("Card", root, Vec2(0.5f), Vec2(0, 10), Vec2(470, 720));
    kit.Panel(card, HudKit::kCard);
    engine::GameObject& title = kit.Ui("Title", card, Vec2(0.5f, 1), Vec2(0, -20), Vec2(440, 56), Vec2(0.5f, 1));
    kit.Label(title, "Text", T("SHOP", "ショップ"), 40, HudKit::kInk);
    kit.TicketCounter(card, "Tickets", Vec2(0.5f, 1), Vec2(0, -114), Vec2(170, 56), HudKit::kInk, HudKit::kWhite);

    engine::GameObject& offer =
        kit.Ui("ShotSupport", card, Vec2(0.5f, 1), Vec2(0, -162), Vec2(430, 236), Vec2(0.5f, 1));
    kit.Panel(offer, engine::Vec4(0.90f, 0.93f, 0.98f, 1));
    engine::GameObject& head = kit.Ui("Heading", offer, Vec2(0.5f, 1), Vec2(0, -12), Vec2(400, 40), Vec2(0.5f, 1));
    kit.Label(head, "Text", T("Shot support", "ショットサポート"), 30, engine::Vec4(0.16f, 0.34f, 0.72f, 1));
    engine::GameObject& desc = kit.Ui("Description", offer, Vec2(0.5f, 1), Vec2(0, -56), Vec2(400, 56), Vec2(0.5f, 1));
    auto& d = kit.Label(desc, "Text",
                        T("See your aim angle and shot strength\nas numbers in every play.",
                          "プレイ中にねらいの角度と\n打つ強さを数字で表示します。"),
                        19, HudKit::kInk);
    d.wrap = true;
    auto& buy = kit.TextButton(offer, "ButtonShotSupport", Vec2(0.5f, 0), Vec2(0, 82), Vec2(300, 68), HudKit::kGreen,
                               T("Unlock  ×50", "交換する  ×50"), 28);
    buy.transition = engine::Selectable::Transition::ColorTint;  // a greyed button says "not now"
    // The capture refers to the component, not to the local name, so it stays valid after Create
    // returns for as long as the component lives. The button sits below the same root.
    buy.onClick.AddListener([&store] { store.PushedShotSupportButton(); });
    store.btnShotSupport = &buy;
    engine::GameObject& state = kit.Ui("State", offer, Vec2(0.5f, 0), Vec2(0, 26), Vec2(400, 30));
    // Left empty here; Prepare fills it through DrawState before the dialog is first seen.
    store.textShotSupportState = &kit.Label(state, "Text", "", 18, engine::Vec4(0.35f, 0.38f, 0.48f, 1));

    // More tickets for a video, on the usual 30-minute charge; its out-of-stock notice hangs below it.
    RewardTicketButton::Style style;
    style.frame = kit.frame();
    style.framePixelsPerUnit = HudKit::kFramePixelsPerUnit;
    style.face = HudKit::kOrange;
    engine::GameObject& more = kit.Ui("MoreTickets", card, Vec2(0.5f, 1), Vec2(0, -414), Vec2(400, 30), Vec2(0.5f, 1));
    kit.Label(more, "Text", T("Need more tickets?", "チケットをふやす"), 20, engine::Vec4(0.35f, 0.38f, 0.48f, 1));
    RewardTicketButton::Create(w, card, Vec2(0.5f, 1), Vec2(0, -500), Vec2(330, 96), isJP, style);

    auto& close = kit.TextButton(card, "ButtonClose", Vec2(0.5f, 0), Vec2(0, 58), Vec2(220, 64), HudKit::kGrey,
                                 T("Close", "閉じる"), 26);
    close.onClick.AddListener([&store] { store.PushedCloseButton(); });
    store.btnClose = &close;
    return store;
}

}  // namespace game
