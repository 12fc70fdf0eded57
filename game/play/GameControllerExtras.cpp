// The play's tickets: the redo panel and the ticket panel beside it, the redo itself,
// the shot-support display refresh, the clear panel's rewarded-video offer and its
// grant, and handing a treasure chest its item. The rest of the controller is in
// GameController.cpp and GameControllerResults.cpp.
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/online/WebConfig.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/DialogStoreController.h"
#include "game/play/GameController.h"
#include "game/play/TreasureBoxScript.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/TicketButton.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

constexpr const char* kLog = "GameController";
constexpr float kPanelSeconds = 0.4f;
// Counted from the same moment as the redo panel's 0.4 s slide, so the ticket panel starts to
// leave 0.3 s after the redo panel has gone.
constexpr double kTicketPanelHideDelay = 0.7;

Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}

engine::Vec3 AnchoredPos(const engine::RectTransform* r) {
    KELVARIN_ASSERT(r != nullptr, "ExtrasHudBuilder wires every marker a ticket panel slides to");
    return engine::Vec3(r->anchoredPosition, 0);
}

// A panel slide; a new one replaces whatever slide the panel was in.
void Slide(engine::World& w, engine::RectTransform* r, engine::Vec3 to, float seconds, engine::Ease ease,
           float delay = 0) {
    KELVARIN_ASSERT(r != nullptr, "ExtrasHudBuilder wires every ticket panel the GameController slides");
    // The tween below is registered under r, which is what lets this kill find it. With two slides
    // alive on one panel, both would write anchoredPosition in the same frames and the panel would
    // jump between them.
    w.tweens().KillTarget(r);
    w.tweens()
        .Vector3([r] { return engine::Vec3(r->anchoredPosition, 0); },
                 [r](engine::Vec3 p) { r->anchoredPosition = engine::Vec2(p); }, to, seconds, r)
        .SetEase(ease)
        .SetDelay(delay);
}

}  // namespace

// ---- the redo panel and the ticket panel ------------------------------------------

void GameController::ShowSwingRetryButton() {
    // Works in two steps that are tested apart, so it can be called again while the redo panel is
    // out. With 0 tickets the first call slides out both panels, and the ticket button it has just
    // switched on goes off again at once.
    const Data* d = PlayerData(world());
    if (d == nullptr || d->redoOff() != 0) return;
    engine::World& w = world();
    if (!isRedoButtonShown && !isRedoShot) {
        engine::Log::Line(kLog, "panelRedo.DOPlay()");
        isRedoButtonShown = true;
        Slide(w, rectPanelRedo, AnchoredPos(rectMoveToPanelRedo), kPanelSeconds, engine::Ease::OutQuad);
        buttonTicketsNoPlusInGame->gameObject().SetActive(true);
        buttonTicketsNoPlusInGame->DrawTickets();
        StartCoroutine(DrawInitialSupportValue());
    }
    if (isRedoButtonShown && !isTicketPanelShown && d->ticketCount() == 0) {
        isTicketPanelShown = true;
        Slide(w, rectPanelTicket, AnchoredPos(rectMoveToPanelTicket), kPanelSeconds, engine::Ease::OutQuad);
        buttonTicketsNoPlusInGame->gameObject().SetActive(false);
    }
}

void GameController::HideSwingRetryButton() {
    if (isRedoButtonShown) {
        engine::Log::Line(kLog, "panelRedo.DOPlayBackwards()");
        isRedoButtonShown = false;
        Slide(world(), rectPanelRedo, posStartPanelRedo, kPanelSeconds, engine::Ease::InQuad);
    }
    // Started even when the redo panel was already in; whether there is a ticket panel to put away
    // is decided after the wait.
    StartCoroutine(HideTicketPanelLater());
}

engine::Coroutine GameController::HideTicketPanelLater() {
    co_await engine::WaitForSeconds(kTicketPanelHideDelay);
    // Read after the wait and not before it, so a panel that came out during those 0.7 s goes back
    // too. If two of these coroutines overlap, the first clears the flag and the second stops
    // here.
    if (!isTicketPanelShown) co_return;
    isTicketPanelShown = false;
    Slide(world(), rectPanelTicket, posStartPanelTicket, kPanelSeconds, engine::Ease::InQuad);
}

// A press while the panel is going back in (a second tap of the same frame, or one after
// the play ended) finds it hidden and does nothing, so one panel never spends two tickets.
void GameController::OnClickSwingRetryTicket() {
    Data* d = PlayerData(world());
    if (d == nullptr || !isRedoButtonShown || !CheckGameEnd()) return;
    if (d->ticketCount() <= 0) {
        dialogStore->ShowDialog();
        return;
    }
    PlaySE(static_cast<int>(SEID::ButtonBack));
    d->UseSwingRetryTicket();
    // Clears isRedoButtonShown, the flag tested at the top, before the redo starts. isRedoShot,
    // set last, then keeps ShowSwingRetryButton from sliding the panel out again for as long as it
    // stays true.
    HideSwingRetryButton();
    SwingRetry();
    isRedoShot = true;
}

void GameController::SwingRetry() {
    myBall->SwingRetry();
    StartCoroutine(DrawInitialSupportValue());
}

engine::Coroutine GameController::DrawInitialSupportValue() {
    // Waits for the end of the frame so that the angle is read from the camera after this frame's
    // updates, not before them.
    co_await engine::WaitForEndOfFrame();
    DrawSupportAngleValue(camControl->AngleY());
    DrawSupportPowerValue(0);
}

// ---- the clear panel's rewarded video ------------------------------------------------

void GameController::CheckAndShowVideoRewardButton() {
    const Data* d = PlayerData(world());
    auto* ads = Oskerby::AdsManager::Instance(world());
    if (d == nullptr || !d->RewardAdsOn()) return;
    if (ads == nullptr || !ads->IsRewardAdsReady()) return;
    // On the last course a player who has not pushed the review button gets the Lv100 panel from
    // ShowGameClearPanel, so no video is offered in that case.
    if (levelNum == Data::CourseMaxNum - 1 && d->reviewPushed() == 0) return;
    engine::Random& random = world().random();
    // isBestOrFirst must be settled before this call, as ShowGameClearPanel does. A first clear or
    // a new best passes this gate outright, another clear about one time in five. The ratio below
    // is drawn on top of that: with a ratio of 50 an ordinary clear gets the offer roughly one
    // time in ten.
    if (random.Range(0, 100) < 80 && !isBestOrFirst) return;
    const game::WebConfig* config = game::WebConfig::Instance(world());
    // An injected source wins, then the web config, then the built-in default. A ratio of 0 turns
    // the offer off, since the draw below is at least 0.
    const int ratio = ratioVideoRewardSource ? ratioVideoRewardSource()
                      : config               ? config->GetRatioVideoReward()
                                             : kDefaultRatioVideoReward;
    if (random.Range(0, 100) >= ratio) return;

    ads->HideBanner();
    isRewardedVideoButtonShown = true;
    engine::World& w = world();
    Slide(w, rectButtonVideoReward, AnchoredPos(rectEndPosButtonVideoReward), 1.6f, engine::Ease::OutBounce, 0.5f);
    Slide(w, rectTicketsPanelOnClear, AnchoredPos(rectEndPosTicketsPanel), 1.0f, engine::Ease::OutQuad, 2.0f);
    buttonTicketsNoPlus->DrawTickets();
}

void GameController::PushedRewardButton() {
    // Stays set until RewardCallBack clears it, so a double tap does not ask for two videos.
    if (isPushedRewardButton) return;
    isPushedRewardButton = true;
    auto* ads = Oskerby::AdsManager::Instance(world());
    if (ads != nullptr && ads->IsRewardAdsReady()) {
        PlaySE(static_cast<int>(SEID::ButtonOn));
        if (SoundManager* s = SoundManager::Instance(world())) s->PauseBGM();
        // The video may end after this scene has gone; its ticket is the player's all the same.
        std::weak_ptr<int> alive = lifetime_;
        engine::World& w = world();
        ads->ShowReward([this, alive, &w](bool isSucces) {
            if (!alive.expired() && !isDestroyed()) {
                RewardCallBack(isSucces);
                return;
            }
            engine::Log::Line(kLog, "RewardCallBack(in game):", isSucces, " after the play was left");
            if (Data* d = PlayerData(world()); d != nullptr && isSucces) d->AddSwingRetryTicket(1);
            if (SoundManager* s = SoundManager::Instance(w)) s->ResumeBGM();
        });
    }
    rectButtonVideoReward->gameObject().SetActive(false);
}

void GameController::RewardCallBack(bool isSucces) {
    engine::Log::Line(kLog, "RewardCallBack(in game):", isSucces);
    if (isSucces) {
        if (Data* d = PlayerData(world())) d->AddSwingRetryTicket(1);
        buttonTicketsNoPlus->DrawTicketsWithAnime();
    }
    // The music comes back 0.3 s later, together with the button sound, and not in the ad's
    // callback itself.
    DelayAction(0.3f, [this] {
        PlaySE(static_cast<int>(SEID::ButtonUp));
        if (SoundManager* s = SoundManager::Instance(world())) s->ResumeBGM();
    });
    isPushedRewardButton = false;
    isWatchedRewardedVideo = true;
}

// ---- treasure chests -------------------------------------------------------------------

void GameController::SetUpChest(engine::GameObject& chest, int itemType, int itemNum) {
    TreasureBoxScript* box = chest.GetComponent<TreasureBoxScript>();
    if (box == nullptr) {
        engine::Log::Line(kLog, "the chest \"", chest.name(), "\" has no TreasureBoxScript");
        return;
    }
    // The value is cast without a range check, so the caller must pass a valid ItemType. Type and
    // number are stored first because SetItemSprite takes no arguments.
    box->itemType = static_cast<ItemType>(itemType);
    box->itemNum = itemNum;
    box->SetItemSprite();
}

}  // namespace game
