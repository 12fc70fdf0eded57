/*
 * Takes a chest from waking to vanishing. Awake resolves the named children and builds the lid
 * clip, and Start hides the star and subscribes to the dialog's close event. The first valid ball
 * contact starts the lid, the star tween and the OpenSequence coroutine, which opens the shared
 * dialog and then records the item. Closing the dialog leads back to ClosedDialog, which
 * deactivates the chest. flagBallHit keeps the opening to one run, and alive_ guards the listener.
 */
#include "game/play/TreasureBoxScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Props.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Animator.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/ItemImageSetScript.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

constexpr const char* kLog = "TreasureBoxScript";
constexpr const char* kDialogName = "DialogItemGet";
constexpr int kSparkleCount = 40;

}  // namespace

// The close listener holds its own copy of this shared_ptr, so the flag can still be read after
// the chest itself is freed.
TreasureBoxScript::TreasureBoxScript() : alive_(std::make_shared<bool>(true)) {}

TreasureBoxScript::~TreasureBoxScript() { *alive_ = false; }

void TreasureBoxScript::Configure(engine::Props& props) {
    props.String("star", starName_);
    props.String("starTarget", starTargetName_);
    props.String("lid", lidPath_);
}

void TreasureBoxScript::Awake() {
    if (engine::Transform* t = transform().Find(starName_)) objStar = &t->gameObject();
    tfStarMoveToPos = transform().Find(starTargetName_);
    animator = gameObject().GetComponent<engine::Animator>();
    // From here on animator is not null, which AddOpenClip and OnCollisionEnter rely on when they
    // use it unchecked.
    if (animator == nullptr) animator = &gameObject().AddComponent<engine::Animator>();
    AddOpenClip();
    // Fine gold and white glitter, small beside the chest, rather than the burst's confetti.
    if (auto* sparkle = gameObject().GetComponentInChildren<engine::ParticleBurst>(true)) {
        sparkle->size = 0.045f;
        sparkle->lifetime = 0.8f;
        sparkle->speedMin = 1.0f;
        sparkle->speedMax = 2.4f;
        sparkle->spreadDegrees = 35;
        sparkle->colorA = engine::Vec4(1, 0.86f, 0.25f, 1);
        sparkle->colorB = engine::Vec4(1, 1, 0.9f, 1);
    }
}

// The lid's hinge is turned so that its local z runs along the chest's back edge; the
// clip swings it up and back with a little overshoot, as a sprung lid would.
void TreasureBoxScript::AddOpenClip() {
    if (transform().Find(lidPath_) == nullptr) {
        engine::Log::Line(kLog, gameObject().name(), ": no lid \"", lidPath_, "\" to open");
        return;
    }
    const float a = kLidOpenDegrees, s = kLidOpenSeconds;
    // With 105 degrees over 0.5 s the keys are 0 at 0 s, 113.4 at 0.35 s (the overshoot) and 105
    // at 0.5 s.
    engine::AnimationClip clip{"Open",
                               {{lidPath_,
                                 engine::AnimatedProperty::RotationZ,
                                 {{0, 0}, {s * 0.7f, a * 1.08f}, {s, a}},
                                 engine::Ease::OutQuad}},
                               false,
                               {}};
    animator->AddClip(std::move(clip));
    animator->AddTrigger("OpenTrigger", "Open");
}

bool TreasureBoxScript::OnTitleBackdrop() const {
    return AppManager::currentGamePhase(world()) == GamePhase::Title ||
           AppManager::currentGamePhase(world()) == GamePhase::LevelSelect;
}

bool TreasureBoxScript::HasValidItem() const { return itemNum >= 0 && itemNum < Data::ItemMaxNum; }

void TreasureBoxScript::Start() {
    // Leaves before the dialog is looked up, so a backdrop chest does not subscribe to its close
    // event.
    if (OnTitleBackdrop()) {
        gameObject().SetActive(false);
        return;
    }
    if (objStar != nullptr) objStar->SetActive(false);
    engine::GameObject* dialogObject = world().Find(kDialogName);
    dialogItemGet = dialogObject != nullptr ? dialogObject->GetComponent<DialogScript>() : nullptr;
    if (dialogItemGet != nullptr) {
        // The dialog may outlive the chest (or the other way round); the token keeps a closed
        // dialog from reaching a chest that is gone.
        dialogItemGet->DialogCloseEvent.AddListener([this, alive = alive_] {
            if (*alive) ClosedDialog();
        });
    } else {
        engine::Log::Line(kLog, "no item-get dialog \"", kDialogName, "\" in the scene");
    }
    SetItemSprite();
}

void TreasureBoxScript::OnDestroy() { *alive_ = false; }

void TreasureBoxScript::SetItemSprite() {
    // Tested here as well as in Start because course construction calls this method directly.
    if (OnTitleBackdrop()) {
        gameObject().SetActive(false);
        return;
    }
    if (!HasValidItem()) {
        // Start, a ball touch and OpenDialog can each lead here for the same chest; the flag keeps
        // the message to one line.
        if (!badItemLogged_) {
            engine::Log::Line(kLog, gameObject().name(), ": item ", itemNum, " is outside 0..", Data::ItemMaxNum - 1,
                              "; the chest stays closed");
        }
        badItemLogged_ = true;
        return;
    }
    engine::GameObject* dialogObject = world().Find(kDialogName);
    if (dialogObject == nullptr) return;
    if (auto* images = dialogObject->GetComponent<ItemImageSetScript>()) {
        images->SetItemSprite(itemNum);
        images->SetMessage(2, 0);
    }
}

void TreasureBoxScript::OnCollisionEnter(const engine::Collision& collision) {
    if (flagBallHit || collision.collider == nullptr || !collision.gameObject().CompareTag("ball")) return;
    if (!HasValidItem()) {
        SetItemSprite();  // logs once
        return;
    }
    engine::Log::Line(kLog, "Hit Ball !!");
    // Set before any effect starts, so another contact during the opening cannot launch a second
    // sequence. A chest with a bad item returns above and leaves it false.
    flagBallHit = true;
    if (objStar != nullptr) objStar->SetActive(true);
    animator->SetTrigger("OpenTrigger");
    if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::TreasureBoxOpen);
    // The flight begins 1 s after the touch and lasts 2 s, so it ends at 3 s, well after the
    // dialog has opened at 1.5 s.
    if (objStar != nullptr && tfStarMoveToPos != nullptr) {
        world()
            .tweens()
            .Move(objStar->transform(), tfStarMoveToPos->position(), kStarSeconds)
            .SetDelay(kStarDelay)
            .SetEase(engine::Ease::Linear);
    }
    StartCoroutine(OpenSequence());
}

// The waits add up from the touch: sparkle at 0.6 s, dialog at 0.6 + 0.9 = 1.5 s. Recording the
// item follows OpenDialog and does not depend on a dialog having been found.
engine::Coroutine TreasureBoxScript::OpenSequence() {
    co_await engine::WaitForSeconds(kParticleDelay);
    if (SoundManager* s = SoundManager::Instance(world())) s->PlaySE(SEID::TreasureParticle);
    if (auto* sparkle = gameObject().GetComponentInChildren<engine::ParticleBurst>()) sparkle->Emit(kSparkleCount);
    co_await engine::WaitForSeconds(kDialogDelay);
    OpenDialog();
    if (CourseMakeController::editorMode(world())) co_return;
    AppManager* app = AppManager::Instance(world());
    if (app == nullptr || app->Data == nullptr) {
        engine::Log::Line(kLog, "no player data to record item ", itemNum, " in");
        co_return;
    }
    // Also unlocks the ball of the same number and flushes the store, so nothing more needs saving
    // here.
    app->Data->SetItemUnlock(itemNum);
}

void TreasureBoxScript::OpenDialog() {
    if (dialogItemGet == nullptr) {
        engine::Log::Line(kLog, "no item-get dialog to open");
        return;
    }
    SetItemSprite();  // the clear sequence shares the dialog; show this chest's item in any case
    dialogItemGet->OpenDialog();
}

void TreasureBoxScript::ClosedDialog() { gameObject().SetActive(false); }

}  // namespace game
