// The end of a play: the clear and game-over sequences with their timings, the score
// for the leaderboard and the ball unlocks with the item-get dialog. The rest of the
// controller is in GameController.cpp.
#include <optional>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/courses/CourseMakeController.h"
#include "game/online/MyWebRequest.h"
#include "game/play/GameController.h"
#include "game/play/ItemImageSetScript.h"
#include "game/player/Data.h"
#include "game/player/RankingScore.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SEID.h"

namespace game {

namespace {

Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}

// Alpha of a canvas group as a tween target.
engine::Tweener FadeGroup(engine::World& w, engine::CanvasGroup& g, float to, float seconds) {
    // The lambdas hold g by reference, so the group must live as long as the tween. &g is also the
    // tween's target, by which it can be killed.
    return w.tweens().Float([&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, to, seconds, &g);
}

engine::Tweener MoveAnchored(engine::World& w, engine::RectTransform& r, engine::Vec3 to, float seconds) {
    return w.tweens().Vector3([&r] { return engine::Vec3(r.anchoredPosition, 0); },
                              [&r](engine::Vec3 p) { r.anchoredPosition = engine::Vec2(p); }, to, seconds, &r);
}

}  // namespace

void GameController::SendScoreToRanking() {
    // Works from the stored totals, so the play's result has to be saved first, as
    // ShowGameClearPanel does. Without player data or a user ID nothing is sent.
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    const int totalStars = d->GetStarCountAll();
    const int totalHits = d->GetTotalScore();
    engine::Log::Line("GameController", "totalStars:", totalStars, " totalHits:", totalHits);
    if (d->userID().empty()) return;
    // Empty when RankingScore finds nothing to send, judged from the new score, the stored one and
    // whether that one was sent.
    const std::optional<int> toSend =
        RankingScore::ToSend(RankingScore::Of(totalStars, totalHits), d->scoreForRanking(), d->isSentScoreForRanking());
    if (!toSend) return;
    const int score = *toSend;
    // Noted before the request goes out, so the value is in place when CallbackSendScore handles
    // the answer.
    d->SetSendingScore(score);
    AppManager* app = AppManager::Instance(world());
    MyWebRequest* web = app != nullptr ? app->WebRequest : nullptr;
    if (web == nullptr) {
        engine::Log::Line("GameController", "no request layer; the score stays unsent");
        return;
    }
    // Holds the player data and not this controller, so the callback does not depend on the scene
    // still being there.
    web->SendScore(d->userID(), score, [d](const WebRequestData* r) { d->CallbackSendScore(r); });
}

engine::Coroutine GameController::FadeInPanel(engine::CanvasGroup* panel) {
    // Alpha grows by 3 a second whatever the frame rate, so 0 to 1 takes about a third of a
    // second; at 60 frames a second that is 0.05 a frame. The last step can overshoot, so alpha is
    // set to exactly 1 afterwards, and the panel catches taps from then on. The caller has to set
    // alpha to 0 first, or there is no fade.
    while (panel->alpha < 1) {
        panel->alpha += 3 * static_cast<float>(world().time().deltaTime());
        co_await engine::NextFrame();
    }
    panel->alpha = 1;
    panel->blocksRaycasts = true;
}

engine::Coroutine GameController::ShowGameClearPanel() {
    engine::World& w = world();
    Data* d = PlayerData(world());
    // Read before SaveGameData, which may replace it with this play's result; read afterwards, a
    // new best could be compared with itself and the badge would not show. 0 stands for a course
    // without a score yet.
    const int bestScore = d != nullptr ? d->GetCourseScore(levelNum) : 0;
    SaveGameData();
    SendScoreToRanking();
    panelGameClear->alpha = 0;
    panelGameClear->blocksRaycasts = false;
    textHitsResult->text = std::to_string(hitsResult);
    textLevelNumberResult->text = "Lv " + std::to_string(levelNum + 1);
    const int n = GetStarCount();
    if (n >= 1) {
        // One star uses entry 0 and three stars use entry 2. The burst grows with the stars, 100,
        // 140 and 180 particles, and the sounds are numbers 11 to 13.
        KELVARIN_ASSERT(cupInParticle[size_t(n - 1)] != nullptr, "GameScene wires the three cup celebrations");
        engine::ParticleBurst& burst = *cupInParticle[size_t(n - 1)];
        if (engine::GameObject* hole = w.Find("HoleTrigger"))
            burst.transform().SetPosition(hole->transform().position());
        burst.gameObject().SetActive(true);
        burst.Emit(60 + 40 * n);
        PlaySE(n + 10);
    }
    w.resources().UnloadUnusedAssets();
    // Asked for before the wait, which gives the rewarded video 0.8 s to load before
    // CheckAndShowVideoRewardButton asks whether it is ready.
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->LoadOpenAd();
        ads->LoadReward();
        ads->LoadRect();
    }

    co_await engine::WaitForSeconds(0.8);

    StartCoroutine(ShowAdsGameEnd(0.15f));
    panelCameraSwitch->SetActive(false);
    panelGameClear->gameObject().SetActive(true);
    w.tweens().Scale(rectClearText->transform(), engine::Vec3(1), 1.0f).SetEase(engine::Ease::OutBounce);
    FadeGroup(w, *canvGpHitResult, 1, 0.5f).SetDelay(1.5f);
    engine::CanvasGroup* g = canvGpClearButtons;
    // The buttons take presses once their fade is done, 1.6 + 1.0 = 2.6 s from here.
    FadeGroup(w, *g, 1, 1.0f).SetDelay(1.6f).OnComplete([g] { g->interactable = true; });
    // Settles isBestOrFirst for CheckAndShowVideoRewardButton below. With a best of 4, 3 hits
    // slide in the badge and 4 hits do not; a first clear sets the flag without a badge.
    if (bestScore == 0) {
        isBestOrFirst = true;
    } else if (hitsResult < bestScore) {
        MoveAnchored(w, *rectBestMark, posEndBestMark, 1.0f).SetDelay(1.6f).SetEase(engine::Ease::OutBounce);
        isBestOrFirst = true;
    } else {
        isBestOrFirst = false;
    }
    CheckAndShowVideoRewardButton();

    co_await FadeInPanel(panelGameClear);
    engine::Log::Line("GameController", "Current Hole Number:", levelNum);

    for (size_t i = 0; i < rectStars.size() && static_cast<int>(i) < n; ++i) {
        // The stars pop up one after another, starting after 0.5, 0.8 and 1.1 s, so the third is
        // full size at 1.6 s. The scale is zeroed at once because the tween waits out its delay
        // first.
        rectStars[i]->transform().SetLocalScale(engine::Vec3(0));
        w.tweens()
            .Scale(rectStars[i]->transform(), engine::Vec3(1), 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetDelay(0.5f + 0.3f * static_cast<float>(i));
    }

    // The balls were checked and stored with the result; this only shows them.
    ShowItemDialog(flagBallUnlockHoleInOne ? clearHoleInOneItem : -1, flagBallUnlockStarCount ? clearStarItem : -1,
                   clearTargetStars);

    PlayClearStarSE(n);
    // No course follows the last one, so the Next button and its text go. The Lv100 panel comes up
    // as long as the review button has not been pushed.
    if (levelNum == Data::CourseMaxNum - 1) {
        if (d == nullptr || d->reviewPushed() == 0) {
            engine::CanvasGroup* lv100 = canvGpLv100Cleared;
            lv100->alpha = 0;
            lv100->interactable = false;
            lv100->gameObject().SetActive(true);
            FadeGroup(w, *lv100, 1, 1.0f).SetDelay(0.5f).OnComplete([lv100] { lv100->interactable = true; });
        }
        btnNext->gameObject().SetActive(false);
        textNext->gameObject().SetActive(false);
    }
    flagResultShown = true;
}

// The item-get dialog for the balls this clear earned: one dialog for one ball, and for
// both the hole-in-one ball first and the star-total ball 0.8 s after it was closed.
void GameController::ShowItemDialog(int holeInOneItem, int starItem, int targetStars) {
    // A negative item number stands for no ball.
    if (holeInOneItem < 0 && starItem < 0) return;
    engine::GameObject* dlgObj = world().Find("DialogItemGet");
    DialogScript* dialog = dlgObj != nullptr ? dlgObj->GetComponent<DialogScript>() : nullptr;
    ItemImageSetScript* images = dlgObj != nullptr ? dlgObj->GetComponent<ItemImageSetScript>() : nullptr;
    if (dialog == nullptr || images == nullptr) {
        engine::Log::Line("GameController", "no active \"DialogItemGet\"; the balls are granted without a dialog");
    }
    const int first = holeInOneItem >= 0 ? holeInOneItem : starItem;
    if (dialog != nullptr && images != nullptr) {
        images->SetItemSprite(first);
        if (holeInOneItem >= 0) {
            images->SetMessage(0, 0);
        } else {
            images->SetMessage(1, targetStars);
        }
        dialog->OpenDialog();
        isItemGetAtGameClear = true;
    }
    if (holeInOneItem < 0 || starItem < 0) return;
    if (dialog == nullptr || images == nullptr) return;
    // Waits for the first dialog to close, then opens it again with the star ball. The listeners
    // are removed once it is open, or closing it would open it yet again; this drops other
    // listeners on the event too.
    dialog->DialogCloseEvent.AddListener([this, dialog, images, starItem, targetStars] {
        DelayAction(0.8f, [this, dialog, images, starItem, targetStars] {
            images->SetItemSprite(starItem);
            images->SetMessage(1, targetStars);
            dialog->OpenDialog();
            isItemGetAtGameClear = true;
            dialog->DialogCloseEvent.RemoveAllListeners();
        });
    });
}

engine::Coroutine GameController::ShowGameOverPanel() {
    engine::World& w = world();
    canvGpGameOverButtons->alpha = 0;
    canvGpGameOverButtons->interactable = false;
    KELVARIN_ASSERT(rectStartPosGameOverText != nullptr, "GameHudBuilder wires the game-over text's start marker");
    // The text is put back to its marker on each call and then drops to its end position in 1 s.
    // The buttons fade in after that and take presses 2 s from here.
    rectGameOverText->anchoredPosition = rectStartPosGameOverText->anchoredPosition;
    engine::CanvasGroup* buttons = canvGpGameOverButtons;
    MoveAnchored(w, *rectGameOverText, posEndGameOverText, 1.0f)
        .SetEase(engine::Ease::OutBounce)
        .OnComplete(
            [&w, buttons] { FadeGroup(w, *buttons, 1, 1.0f).OnComplete([buttons] { buttons->interactable = true; }); });
    panelGameOver->alpha = 0;
    panelGameOver->blocksRaycasts = false;
    panelGameOver->gameObject().SetActive(true);
    PlaySE(static_cast<int>(SEID::GameOver));
    engine::GameObject* dlgObj = w.Find("DialogItemGet");
    DialogScript* dialog = dlgObj != nullptr ? dlgObj->GetComponent<DialogScript>() : nullptr;
    // The ad is left out while the item dialog is open, so the two do not compete for the screen.
    if (dialog == nullptr || !dialog->IsDialogOpened()) StartCoroutine(ShowAdsGameEnd(0.2f));
    co_await FadeInPanel(panelGameOver);
    flagResultShown = true;
}

}  // namespace game
