/*
 * Runs the title scene: it sets up the backdrop, ball buttons, rank, banners and adverts at the
 * start, then answers the buttons' taps. Player data, consent state and adverts are reached
 * through the world's managers, and most steps cope with a missing one. Opening a dialog hides the
 * title decoration, and BackFromDialog brings it back and resets the game phase. Work that needs a
 * later frame runs in coroutines, while answers from the server and the consent form return
 * through callbacks that must not touch a title already destroyed.
 */
#include "game/title/TitleController.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/CameraController.h"
#include "game/play/PlaySession.h"
#include "game/play/Pole.h"
#include "game/player/Data.h"
#include "game/player/WebRequestData.h"
#include "game/shell/AppManager.h"
#include "game/shell/ConsentGate.h"
#include "game/shell/DeviceInfo.h"
#include "game/shell/DialogScript.h"
#include "game/shell/ProgressNotice.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"
#include "game/title/AdsRewardSettingButton.h"
#include "game/title/BallSelectButtoScript.h"
#include "game/title/DialogCannotPlayController.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/SelectController.h"

namespace game {

namespace {
constexpr const char* kLog = "TitleController";

ConsentGate* Consent(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->UmpMng : nullptr;
}
}  // namespace

// Null when there is no app manager or it holds no data, so callers check the result before using
// it.
Data* TitleController::data() const {
    AppManager* app = AppManager::Instance(world());
    return app != nullptr ? app->Data : nullptr;
}

void TitleController::Start() {
    AppManager::currentGamePhase(world()) = GamePhase::Title;
    world().time().SetFixedDeltaTime(kTitleFixedStep);
    MakeBackGround();
    MakeBallSelectButton();
    StartCoroutine(PlayTitleMusicLater());
    textVersion->text = "ver. " + version;
    // The remembered rank, or dashes, is shown first, because GetRank may have to wait for the
    // server before it can write a newer one.
    SetRankText();
    GetRank();
    SetAdsConfirmButton();
    ShowKelvarinPlusBanner();
    KELVARIN_ASSERT(buttonAdsRewardSetting != nullptr, "TitleScene wires the rewarded-video setting button");
    // Switching rewarded videos on may be the first moment the ad networks are wanted.
    if (!buttonAdsRewardSetting->initializeAdSDKs) {
        // Installed only when the scene builder set no handler of its own. It captures the world
        // rather than this controller and looks the app manager up at the moment of the call.
        buttonAdsRewardSetting->initializeAdSDKs = [&w = world()] {
            AppManager* app = AppManager::Instance(w);
            if (app != nullptr && app->initializeAdSDKs) app->initializeAdSDKs();
        };
    }
    KELVARIN_ASSERT(objRewardTicketButton != nullptr, "TitleScene wires the reward ticket button");
    buttonAdsRewardSetting->callbackStateChanged = [this](bool on) { objRewardTicketButton->SetActive(on); };
    // The callback above reports later changes only, so the ticket button's first state has to be
    // set here from the stored setting.
    objRewardTicketButton->SetActive(data() != nullptr && data()->RewardAdsOn());
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->LoadBanner();
        ads->LoadOpenAd();
        ads->LoadReward();
    }
    AppManager* app = AppManager::Instance(world());
    ProgressNotice* notice = world().GetSystem<ProgressNotice>();
    if (app != nullptr && notice != nullptr) notice->ShowAtTitle(*app);
}

engine::Coroutine TitleController::PlayTitleMusicLater() {
    co_await engine::WaitForSeconds(1);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlayBGM(kTitleBGM);
}

// A consent form still open when the title goes must not call back into it.
void TitleController::OnDestroy() {
    *alive_ = false;
    // The consent callback holds a bare pointer to this controller, so it is taken back while a
    // form is pending. The rank request needs no such step: its answer checks the shared alive_
    // flag cleared above.
    if (!isClickedAdsConsentButton) return;
    if (AppManager* app = AppManager::Instance(world())) app->ReclaimConsentCallback();
}

void TitleController::SetRankText() {
    KELVARIN_ASSERT(textRank != nullptr, "TitleScene wires the rank text");
    const AppManager* app = AppManager::Instance(world());
    const bool jp = app != nullptr && app->IsJP();
    const int rank = data() != nullptr ? data()->currentRank : 0;
    // Rank 0 means that no rank is known yet and shows as dashes.
    if (rank > 0) {
        textRank->text = jp ? std::to_string(rank) + " 位" : "Rank: " + std::to_string(rank);
    } else {
        textRank->text = jp ? "---- 位" : "Rank: ----";
    }
}

// The rank is remembered for the run and asked for again only once the ranking score
// has grown past the one it belongs to, so returning to the title costs no request.
void TitleController::GetRank() {
    Data* d = data();
    // Without a server user id there is no leaderboard to open: the button is dimmed, and
    // OnClickLeaderBoard checks the same interactable flag before doing anything.
    if (d == nullptr || d->userID().empty()) {
        canvGpLBButton->alpha = 0.5f;
        canvGpLBButton->interactable = false;
        return;
    }
    // If rank 12 was fetched for a score of 500, it is reused while the ranking score is 500 or
    // less; at 501 the server is asked again.
    if (d->currentRank != 0 && d->currentRankScore >= d->scoreForRanking()) {
        SetRankText();
        return;
    }
    // A rank is asked for only after the score itself has been sent and is above 0.
    if (!d->isSentScoreForRanking() || d->scoreForRanking() <= 0) return;
    if (!requestRank) {
        engine::Log::Line(kLog, "no rank request without the game server");
        return;
    }
    // Noted before the request leaves, so the rank that comes back is paired with the score it was
    // asked for, even if the player's score grows meanwhile.
    d->currentRankScore = d->scoreForRanking();
    requestRank(d->scoreForRanking(), [this, d, alive = alive_](const WebRequestData* answer) {
        if (answer == nullptr) return;
        // The rank goes into the player data before the alive check, so an answer that arrives
        // after the title has gone still serves the next one. Everything after that check uses
        // this controller and must stay behind it.
        if (answer->errcd == 0 && answer->userrank > 0) d->currentRank = answer->userrank;
        if (!*alive) return;
        SetRankText();
        SetAdsConfirmButton();
    });
}

void TitleController::SetAdsConfirmButton() {
    KELVARIN_ASSERT(objAdsConfirmButton != nullptr, "TitleScene wires the ads consent button");
    const ConsentGate* consent = Consent(world());
    objAdsConfirmButton->SetActive(consent != nullptr && consent->IsDisplayConsentButton());
}

void TitleController::ShowKelvarinPlusBanner() {
    canvGpKelvarinPlus->gameObject().SetActive(false);
    // Below the star threshold, or without player data, the banner stays hidden. Otherwise its
    // alpha is set to 0 before it is activated, so it does not flash at full strength ahead of the
    // fade.
    if (data() == nullptr || data()->GetStarCountAll() < kKelvarinPlusStars) return;
    canvGpKelvarinPlus->alpha = 0;
    canvGpKelvarinPlus->gameObject().SetActive(true);
    StartCoroutine(FadeInBanner());
}

// A timed sequence rather than a tween: it ends with the title, so nothing outlives the banner.
engine::Coroutine TitleController::FadeInBanner() {
    co_await engine::WaitForSeconds(kBannerDelay);
    while (canvGpKelvarinPlus->alpha < 1) {
        co_await engine::NextFrame();
        // Each frame adds its share of kBannerFade, so a frame lasting a tenth of it adds 0.1. The
        // cap at 1 keeps the last step from overshooting and ends the loop.
        canvGpKelvarinPlus->alpha =
            std::min(1.0f, canvGpKelvarinPlus->alpha + static_cast<float>(world().time().deltaTime()) / kBannerFade);
    }
}

void TitleController::OnClickKelvarinPlusBanner() {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    PlaySession& session = PlaySession::Of(world());
    session.Open(session.siblingGameURL);
}

void TitleController::PlaySE(int n) {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(n);
}

void TitleController::OnClickHelpButton() {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    dialogHelp->OpenDialog();
    HideDecoration();
}

void TitleController::OnClickLeaderBoard() {
    if (!canvGpLBButton->interactable) return;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    lbDialog->ShowDialog(*this);
    HideDecoration();
}

void TitleController::OnClickShowAdsConfirm() {
    ConsentGate* consent = Consent(world());
    // The flag allows one form at a time. It stays set until CallbackConsentFormEnd clears it, and
    // it also tells OnDestroy that a callback is still out.
    if (isClickedAdsConsentButton || consent == nullptr) return;
    isClickedAdsConsentButton = true;
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    // The callback is registered before the form is shown, so that even a form which ends at once
    // reports back.
    consent->SetCallbackConsentFormEnd([this] { CallbackConsentFormEnd(); });
    consent->ShowForm();
}

void TitleController::CallbackConsentFormEnd() {
    // Cleared ahead of the early return, so the consent button works again even when adverts may
    // not be requested.
    isClickedAdsConsentButton = false;
    ConsentGate* consent = Consent(world());
    if (consent == nullptr || !consent->CanRequestAds()) {
        engine::Log::Line(kLog, "UmpMng.CanRequestAds() is FALSE");
        return;
    }
    AppManager* app = AppManager::Instance(world());
    if (app != nullptr && app->initializeAdSDKs) app->initializeAdSDKs();
    // Only a player under GDPR can count as having refused; elsewhere consent is passed on as
    // given, whatever CanShowAds says.
    const bool refused = consent->IsGDPR() && !consent->CanShowAds();
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->SetIsConsent(!refused);
        if (refused) ads->HideBanner();
    }
    engine::Log::Line(kLog, "CallbackConsentFormEnd isGDPR:", consent->IsGDPR(),
                      "  canShowAds:", consent->CanShowAds());
}

bool TitleController::CanPlayGame() const {
    const ConsentGate* consent = Consent(world());
    const bool adsFree = data() != nullptr && data()->CheckAdsFreeFlag();
    const bool gdpr = consent != nullptr && consent->IsGDPR();
    const bool canShowAds = consent != nullptr && consent->CanShowAds();
    engine::Log::Line(kLog, "TitleController CanPlayGame() isAdsOn:", !adsFree, "  isGDPR:", gdpr,
                      "  canShowAds:", canShowAds);
    // Play is barred in a single case: the player is not ads-free, is under GDPR and adverts
    // cannot be shown. Without a consent gate gdpr is false, so play is allowed.
    return adsFree || !gdpr || canShowAds;
}

void TitleController::HideDecoration() {
    KELVARIN_ASSERT(objHideObjectAtDialogShown != nullptr, "TitleScene wires the title decoration");
    objHideObjectAtDialogShown->SetActive(false);
}

void TitleController::MakeBackGround() {
    Data* d = data();
    int unlocked = 0;
    for (int c = 0; c < Data::CourseMaxNum; ++c) {
        if (d != nullptr && d->CheckCourseUnlock(c)) ++unlocked;
    }
    // At least one course is kept in the draw, so course 0 can still be the backdrop when there is
    // no player data. The count serves as the bound for a course index, which relies on courses
    // unlocking in order from 0.
    unlocked = std::max(unlocked, 1);
    const int course = world().random().Range(0, unlocked);
    // The recorded device name is empty after every launch, so the title shows ground
    // set 0 unless this device's name was recorded during this run.
    const std::string& model = DeviceInfo::Of(world()).deviceModel;
    // Ten courses share a ground number: course 37 gives 3, which SetGround maps to ground object
    // 1.
    SetGround(d != nullptr && !model.empty() && d->sDeviceName() == model ? course / 10 : 0);
    KELVARIN_ASSERT(courseMakeController != nullptr, "TitleScene wires the backdrop's course builder");
    const std::optional<CourseData> cd = courseMakeController->MakeCourse(course);
    // A course that cannot be built costs only the backdrop: the camera and hole number are left
    // alone, and Start goes on with the rest of the title.
    if (!cd) {
        engine::Log::Line(kLog, "background course ", course, " cannot be built: ", courseMakeController->lastError());
        return;
    }
    backgroundCourse_ = course;
    KELVARIN_ASSERT(cameraController != nullptr, "TitleScene wires the backdrop's orbit camera");
    cameraController->cameraY = kBackdropCameraY;
    cameraController->radius = cd->cameraRadius * kBackdropRadiusShare;
    cameraController->rotateAngle = kBackdropRotateSpeed;
    if (engine::GameObject* target = world().Find("CameraTarget(Clone)")) {
        // The target is lowered relative to where the course builder put it, so this must run once
        // per built course; a second run would lower it again.
        target->transform().SetPosition(target->transform().position() - engine::Vec3(0, kBackdropTargetDrop, 0));
        cameraController->targetTransform = &target->transform();
    }
    // Course indexes start at 0 and hole numbers at 1, so course 0 is written as hole 1.
    StartCoroutine(WriteHoleNumberAfterFrame(course + 1));
}

// The course's flag pole sits inside the cup's template under a name of its own, so it
// is found by its component; a course without one keeps its flag as it is.
engine::Coroutine TitleController::WriteHoleNumberAfterFrame(int holeNumber) {
    co_await engine::WaitForEndOfFrame();
    if (Pole* p = world().FindObjectOfType<Pole>()) p->SetHoleNumber(holeNumber);
}

// Two neighbouring numbers share one ground object: 0 and 1 show object 0, 6 and 7 show object 3.
// Numbers 8 and 9 leave only at -1, which matches no index, so every ground is hidden and the
// earth sky is used. A number outside 0 to 9 changes nothing, neither ground nor sky.
void TitleController::SetGround(int num) {
    int only = -1;
    switch (num) {
        case 0:
        case 1:
            only = 0;
            break;
        case 2:
        case 3:
            only = 1;
            break;
        case 4:
        case 5:
            only = 2;
            break;
        case 6:
        case 7:
            only = 3;
            break;
        case 8:
        case 9:
            only = -1;
            break;
        default:
            return;
    }
    for (size_t i = 0; i < groundObj.size(); ++i) {
        if (groundObj[i] != nullptr) groundObj[i]->SetActive(static_cast<int>(i) == only);
    }
    if (auto* rs = world().GetSystem<engine::RenderSystem>())
        rs->settings().sky = num >= 8 ? earthSkyBox : normalSkyBox;
}

void TitleController::OnClickPlayButton() {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    SetAdsConfirmButton();
    // The check comes before the level select opens, so a barred player gets the explaining dialog
    // and the CannotPlay phase instead, and no rectangle advert is loaded.
    if (!CanPlayGame()) {
        if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::GameOver);
        AppManager::currentGamePhase(world()) = GamePhase::CannotPlay;
        dialogCannotPlay->ShowDialog();
        return;
    }
    ShowLevelSelectDialog();
    if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->LoadRect();
}

// Rows of four buttons: each row of unlocked courses past the fifth course moves the
// first view of a run down by one row; the scroll bar clamps the value to 0..1.
float TitleController::FirstLevelSelectScroll(int unlockCourseMax, bool allCleared) {
    if (allCleared) return 1;
    // Integer division counts full rows only: with 13 courses, (13 - 5) / 4 = 2 rows, which gives
    // 1.01247 - 0.09976 = 0.91271. Below 5 courses the result is 1.01247, which the bar clamps to
    // the top.
    const int rows = unlockCourseMax < 5 ? 0 : (unlockCourseMax - 5) / 4;
    return 1 + 0.01247f - 0.04988f * static_cast<float>(rows);
}

void TitleController::ShowLevelSelectDialog() {
    AppManager::currentGamePhase(world()) = GamePhase::LevelSelect;
    dialogLevelSelect->OpenDialog();
    if (Data* d = data()) {
        // A negative value means that no position is remembered yet. Once SelectController has
        // stored one on starting a course, it wins over the computed first view, so the player
        // returns to where they left the list.
        const float value = d->scrollvalueOfLevelSelect >= 0
                                ? d->scrollvalueOfLevelSelect
                                : FirstLevelSelectScroll(d->UnlockCourseMax(), d->isAllCleared);
        StartCoroutine(ScrollLevelSelectTo(value));
    }
    HideDecoration();
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->ShowBanner();
        ads->LoadBanner();
    }
}

// The grid fills itself and its scroll view binds the scroll bar when they first start,
// in the frame after the dialog opens, and the grid takes its full height at the layout
// that begins the frame after that; the value is set once all of that has happened.
engine::Coroutine TitleController::ScrollLevelSelectTo(float value) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    KELVARIN_ASSERT(selectController != nullptr && selectController->scrollbarLevelSelect != nullptr,
                    "TitleScene wires the level select and its scroll bar");
    selectController->scrollbarLevelSelect->SetValue(value);
}

// Hints are split from the game's caption list; a list shorter than the ball count
// leaves the missing hints empty rather than reading past its end.
void TitleController::MakeBallSelectButton() {
    Data* d = data();
    const AppManager* app = AppManager::Instance(world());
    const std::string_view names = app != nullptr && app->IsJP() ? Data::BallNamesJP : Data::BallNames;
    std::vector<std::string> hints;
    // Each pass takes the text up to the next slash, and the last piece runs to the end: "A/B/C"
    // gives three hints. An empty list still gives one empty hint.
    for (size_t from = 0;;) {
        const size_t slash = names.find('/', from);
        hints.emplace_back(names.substr(from, slash == std::string_view::npos ? names.npos : slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    // Pointers from an earlier build are dropped first, since OnClickBallSelect walks this list
    // and calls into each button.
    bsbsList_.clear();
    KELVARIN_ASSERT(ballButtonTemplate && ballSprites && transformBallSelectScrollView != nullptr,
                    "TitleScene wires the ball buttons' template, their pictures and their scroll view");
    for (int i = 0; i < Data::BallMaxNum; ++i) {
        BallSelectButtoScript& b = ballButtonTemplate(transformBallSelectScrollView->gameObject());
        const std::string hint = static_cast<size_t>(i) < hints.size() ? hints[i] : std::string();
        // Without player data every ball is shown locked and none is marked as chosen.
        b.SetBallSelectButtonData(i, ballSprites(i), hint, d != nullptr && d->CheckBallUnlock(i),
                                  d != nullptr && i == d->ballSelectNum());
        KELVARIN_ASSERT(b.buttonBallSelect != nullptr, "the ball button template wires its button");
        b.buttonBallSelect->onClick.AddListener([this, i] { OnClickBallSelect(i); });
        bsbsList_.push_back(&b);
    }
    if (d != nullptr) textBallCompRate->text = d->BallCompRate() + "%";
    DrawBallCollectionImage();
}

// The collection's button wears the ball the player plays with, not the first one.
void TitleController::DrawBallCollectionImage() {
    const Data* d = data();
    if (imageBallCollection == nullptr || d == nullptr) return;
    imageBallCollection->sprite = ballSprites(d->ballSelectNum());
}

// Rows of four balls: the view starts at the top for the first row and moves down one
// row for each further row before the chosen ball's.
float TitleController::BallSelectScroll(int ballSelectNum) {
    // Balls 0 to 7 give 0 rows and the same starting value. Ball 13 gives (13 - 4) / 4 = 2 rows,
    // so the value is 1.0558925 - 0.44714 = 0.6087525.
    const int rows = ballSelectNum < 4 ? 0 : (ballSelectNum - 4) / 4;
    return 1 + 0.0558925f - 0.22357f * static_cast<float>(rows);
}

void TitleController::OnClickBallCollection() {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    dialogBallSelect->OpenDialog();
    // The scroll runs as a coroutine because the opened dialog has no finished layout yet; without
    // player data it goes to ball 0's place.
    StartCoroutine(ScrollBallSelectTo(BallSelectScroll(data() != nullptr ? data()->ballSelectNum() : 0)));
    HideDecoration();
    if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->ShowBanner();
}

void TitleController::OnClickBallSelect(int n) {
    Data* d = data();
    // A tap on a locked ball is ignored without a sound, and the dialog stays open.
    if (d == nullptr || !d->CheckBallUnlock(n)) return;
    engine::Log::Line(kLog, "ball select : ", n);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    d->SetBallSelectNum(n);
    // Every button is updated by comparing its own number, which clears the old mark and sets the
    // new one in the same pass.
    for (BallSelectButtoScript* b : bsbsList_) b->SetSelectImage(b->ballNum() == n);
    DrawBallCollectionImage();
    CloseDialog(dialogBallSelect);
}

void TitleController::OnClickSettings() {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
    dialogSettings->OpenDialog();
    HideDecoration();
}

// A hidden switch for support: ten taps give a player who was made ads-free back
// their adverts.
void TitleController::OnClickVersion() {
    ++cntClickVersion;
    engine::Log::Line(kLog, "OnClickVersion cntClickVersion:", cntClickVersion);
    // The count has no time limit, so slow taps add up too. Reaching the threshold sets it back to
    // 0, and another reset takes the full number of taps again.
    if (cntClickVersion < kVersionTapsToResetAdsFree) return;
    cntClickVersion = 0;
    if (Data* d = data()) d->UnSetAdsFree();
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::GameOver);
}

// Closes the dialog, deactivates its object, then hands over to BackFromDialog so that the title
// returns to its normal state.
void TitleController::CloseDialog(DialogScript* dialog) {
    dialog->CloseDialog();
    dialog->gameObject().SetActive(false);
    BackFromDialog();
}

// The ball buttons' layout is done at the layout that begins the frame after opening.
engine::Coroutine TitleController::ScrollBallSelectTo(float value) {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    KELVARIN_ASSERT(scrollbarBallSelect != nullptr, "TitleScene wires the ball select's scroll bar");
    scrollbarBallSelect->SetValue(value);
}

// The counterpart of HideDecoration and of the dialogs that show the advert banner: it restores
// the Title phase and the decoration, and hides the banner again.
void TitleController::BackFromDialog() {
    engine::Log::Line(kLog, "BackFromDialog");
    AppManager::currentGamePhase(world()) = GamePhase::Title;
    if (!objHideObjectAtDialogShown->activeSelf()) {
        objHideObjectAtDialogShown->SetActive(true);
    }
    if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->HideBanner();
}

}  // namespace game
