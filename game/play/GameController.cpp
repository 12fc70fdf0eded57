/*
 * Runs one play of a course, from building it to leaving the scene. Start has BuildPlay make the
 * course, ball and cameras, then opens either the help dialog or the course intro. From then on
 * Update watches the tee's hit count and the ball's speed and turns the game phase to clear or
 * over, while the button handlers steer cameras, pause, ads and scene changes. SaveGameData writes
 * a clear to the player's record and works out the balls it earns. The record, sound and ads may
 * each be absent, and the play goes on without them.
 */
#include "game/play/GameController.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/courses/CourseMakeController.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CameraController.h"
#include "game/play/CourseIntro.h"
#include "game/play/ItemImageSetScript.h"
#include "game/play/PlaySession.h"
#include "game/play/StartPiece.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// Seconds per physics step, about 167 steps a second.
constexpr double kGameFixedStep = 0.006;
// Compared with the squared speed, which spares a square root: the limit is a speed of 0.00001.
constexpr float kRestSquaredSpeed = 1e-10f;

// One decimal, as the support display shows angle and strength.
std::string OneDecimal(float v) {
    // snprintf cuts off at the buffer size, so no value can overrun it; -12.34 gives "-12.3".
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

// Null without an AppManager or without a record, so each caller needs an answer for a missing
// player.
Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}

bool ShotSupportOn(const engine::World& world) {
    const Data* d = PlayerData(world);
    return d != nullptr && d->shotSupportOn() == 1;
}

bool IsJP(const engine::World& world) {
    const AppManager* app = AppManager::Instance(world);
    return app != nullptr && app->IsJP();
}

void SetText(engine::Text* t, const std::string& s) {
    KELVARIN_ASSERT(t != nullptr, "the HUD builder wires every text the GameController writes");
    t->text = s;
}

engine::Vec3 AnchoredPos(const engine::RectTransform* r) {
    KELVARIN_ASSERT(r != nullptr, "the HUD builders wire every panel the GameController slides");
    return engine::Vec3(r->anchoredPosition, 0);
}

// Pairs "a/b,c/d" of the unlock lists, parsed at each check as the lists are plain text.
template <class Fn>
void ForEachPair(std::string_view list, Fn&& fn) {
    size_t pos = 0;
    // Takes "1/4,2/5" apart as follows: the first comma is at 3, so the pair is "1/4" and pos
    // becomes 4; no further comma is found, the end is taken as 7, and pos becomes 8, which ends
    // the loop. An empty list makes one pass with an empty pair, which is skipped.
    while (pos <= list.size()) {
        const size_t comma = std::min(list.find(',', pos), list.size());
        const std::string_view pair = list.substr(pos, comma - pos);
        const size_t slash = pair.find('/');
        int a = 0, b = 0;
        // With no slash, slash + 1 wraps round to 0 and both halves are the whole pair. That is
        // harmless, as the test below drops the pair before it reads a number.
        const std::string_view left = pair.substr(0, slash), right = pair.substr(slash + 1);
        // A pair that does not parse is passed over and the rest still count. from_chars skips no
        // white space, so a blank before a number loses that pair. The walk ends at the first pair
        // for which fn returns true.
        if (slash != std::string_view::npos &&
            std::from_chars(left.data(), left.data() + left.size(), a).ec == std::errc() &&
            std::from_chars(right.data(), right.data() + right.size(), b).ec == std::errc() && fn(a, b)) {
            return;
        }
        pos = comma + 1;
    }
}

}  // namespace

void GameController::ShotBall() {
    engine::Log::Line("GameController", "GameController: ShotBall()");
    isRedoShot = false;
}

void GameController::CupIn(int hits) {
    engine::Log::Line("GameController", "Cup In : ", hits);
    PlaySE(static_cast<int>(SEID::BallCupIn));
    // The star count, the saved score and the hole-in-one check all read this value, so it must be
    // set before the results are worked out.
    hitsResult = hits;
}

void GameController::DrawSupportPowerValue(float val) {
    // The record is asked on each call. While support is off the text is left alone, and Start
    // keeps its panel hidden.
    if (ShotSupportOn(world())) textPower->text = OneDecimal(val);
}

void GameController::DrawSupportAngleValue(float val) {
    if (ShotSupportOn(world())) textAngle->text = OneDecimal(val);
}

std::string GameController::GetTextHits() const {
    // Reads "0" until BuildPlay has found the tee.
    return startPiece != nullptr ? std::to_string(startPiece->hits) : std::string("0");
}

// ---- scene start ------------------------------------------------------------

void GameController::Start() {
    engine::World& w = world();
    w.time().SetFixedDeltaTime(kGameFixedStep);
    engine::Log::Line("GameController", "fixedDeltaTime: ", w.time().fixedDeltaTime());
    // Levels count from 0 here and from 1 on screen: level 0 is shown as "Lv 1".
    levelNum = AppManager::currentSelectLevel(world());
    AppManager::currentGamePhase(world()) = GamePhase::GameReady;
    SetText(textLevelNumber, "Lv " + std::to_string(levelNum + 1));
    // On failure the player has been told and the way out is under way, so the HUD setup is
    // skipped and the phase stays at GameReady.
    if (!BuildPlay()) return;

    SetText(textShots, GetTextHits());
    // The builder leaves both panels at their hidden places, so these must be read before anything
    // slides them.
    posStartPanelRedo = AnchoredPos(rectPanelRedo);
    posStartPanelTicket = AnchoredPos(rectPanelTicket);
    isRedoButtonShown = false;
    isTicketPanelShown = false;
    panelSupport->SetActive(ShotSupportOn(world()));
    StartCoroutine(DrawInitialSupportValue());

    posEndGameOverText = AnchoredPos(rectGameOverText);
    for (engine::RectTransform* star : rectStars) star->transform().SetLocalScale(engine::Vec3(0));
    rectClearText->transform().SetLocalScale(engine::Vec3(20));
    // The mark is built at its final place. That place has to be remembered before the next lines
    // move the mark to its start marker.
    posEndBestMark = AnchoredPos(rectBestMark);
    KELVARIN_ASSERT(rectStartPosBestMark != nullptr, "GameHudBuilder wires the best mark's start marker");
    rectBestMark->anchoredPosition = rectStartPosBestMark->anchoredPosition;
    canvGpHitResult->alpha = 0;
    canvGpClearButtons->alpha = 0;
    canvGpClearButtons->interactable = false;
    canvGpLv100Cleared->gameObject().SetActive(false);

    const Data* data = PlayerData(world());
    // The first course without a score yet means a new player: the help dialog opens instead of
    // the course intro, and the ball stays locked until BackFromHelp.
    if (levelNum == 0 && data != nullptr && data->GetCourseScore(0) <= 0) {
        KELVARIN_ASSERT(dialogHelp != nullptr, "GameHudBuilder wires the help dialog");
        dialogHelp->OpenDialog();
        myBall->isNoControl = true;
    } else {
        StartCourseIntro();
    }
    // Update offers the redo button in this phase alone, so it is set once everything above is in
    // place.
    AppManager::currentGamePhase(world()) = GamePhase::GamePlay;
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->HideBanner();
        ads->LoadInste();
    }
}

// Steps 4 to 10 of the start: the course, the ball and its rig. False when the play
// cannot go on (the player has been told and the scene is being left).
bool GameController::BuildPlay() {
    engine::World& w = world();
    Data* data = PlayerData(world());
    if (courseMakeController == nullptr) {
        CourseDamaged("the scene has no course builder");
        return false;
    }
    // This hook and the chest hook below are installed before MakeCourse so that they are ready
    // while the course is built. The lambda keeps the bare record pointer, so the record must
    // outlive the course builder's use of it.
    if (data != nullptr) {
        courseMakeController->SetItemUnlockCheck([data](int item) { return data->CheckItemUnlock(item); });
    }
    courseMakeController->SetChestSetup(
        [this](engine::GameObject& chest, int itemType, int itemNum) { SetUpChest(chest, itemType, itemNum); });
    const std::optional<CourseData> cd = courseMakeController->MakeCourse(levelNum);
    if (!cd) {
        CourseDamaged(courseMakeController->lastError());
        return false;
    }
    SetText(textStarAndGameOver[0], std::to_string(cd->clearStar3));
    SetText(textStarAndGameOver[1], std::to_string(cd->clearStar2));
    SetText(textStarAndGameOver[2], std::to_string(cd->clearStar1));
    SetText(textStarAndGameOver[3], std::to_string(cd->gameOver));
    clearStar3 = cd->clearStar3;
    clearStar2 = cd->clearStar2;
    clearStar1 = cd->clearStar1;
    courseType = cd->courseType;
    // One less than the limit, because Update tests for more hits than this. A limit of 8 is
    // stored as 7, and the play ends when the ball comes to rest after the 8th stroke.
    gameOverHitNum = cd->gameOver - 1;
    KELVARIN_ASSERT(cameraArray[1] != nullptr, "GameScene wires cameraArray[1], the course camera");
    CameraController* courseCam = cameraArray[1]->GetComponent<CameraController>();
    KELVARIN_ASSERT(courseCam != nullptr, "GameScene gives the course camera its CameraController");
    courseCam->cameraY = cd->cameraY;
    courseCam->radius = cd->cameraRadius;
    // Reached once the course has been made, so a course that fails to build does not count as a
    // play.
    if (data != nullptr) data->CountUpPlayCount();

    engine::GameObject* tee = w.FindWithTag("start");
    startPiece = tee != nullptr ? tee->GetComponent<StartPiece>() : nullptr;
    if (startPiece == nullptr) {
        CourseDamaged("course " + std::to_string(levelNum) + " has no tee");
        return false;
    }
    // The tee may name its own spawn point; otherwise the ball starts at the tee's origin. The
    // camera rig is placed at the same spot.
    const engine::Vec3 ballAt = startPiece->createPoint != nullptr ? startPiece->createPoint->transform().position()
                                                                   : tee->transform().position();
    const int ballNum = data != nullptr ? data->ballSelectNum() : 0;
    const engine::Prefab* ballPrefab = nullptr;
    // The saved ball number is checked against the list before use. With three templates, number 5
    // loads nothing here and falls through to ball 0, as does a template that cannot be loaded.
    if (ballNum >= 0 && size_t(ballNum) < ballTemplates.size())
        ballPrefab = w.resources().LoadPrefab(ballTemplates[size_t(ballNum)]);
    if (ballPrefab == nullptr && !ballTemplates.empty()) {
        engine::Log::Line("GameController", "no template for ball ", ballNum, "; playing with ball 0");
        ballPrefab = w.resources().LoadPrefab(ballTemplates[0]);
    }
    engine::GameObject* ball =
        ballPrefab != nullptr ? &w.Instantiate(*ballPrefab, ballAt, engine::Quat(1, 0, 0, 0)) : nullptr;
    // Stays null both when no template was loaded and when the template has no Ball component;
    // either way the course is given up.
    myBall = ball != nullptr ? ball->GetComponent<Ball>() : nullptr;
    if (myBall == nullptr) {
        CourseDamaged("no playable ball template");
        return false;
    }

    if (SoundManager* sm = SoundManager::Instance(w)) sm->PlayBGM(levelNum / kCoursesPerBGM);
    // Integer division gives the group of ten: level 37 is group 3, which SetGround maps to ground
    // 1.
    SetGround(levelNum / 10);

    engine::GameObject* rig = w.Instantiate(camControlTemplate, ballAt, engine::Quat(1, 0, 0, 0));
    // The lookup by tag has to follow Instantiate, since the tagged camera is a child of the rig
    // just made. The CamControl is taken from that camera's parent.
    engine::GameObject* cam = w.FindWithTag("cam");
    camControl = cam != nullptr && cam->transform().parent() != nullptr
                     ? cam->transform().parent()->gameObject().GetComponent<CamControl>()
                     : nullptr;
    if (rig == nullptr || camControl == nullptr) {
        CourseDamaged("no ball camera rig \"" + camControlTemplate + "\"");
        return false;
    }
    // Slot 0 is the ball camera and slot 1 the course camera, an order that the view switch relies
    // on. The play opens in the ball view.
    cameraArray[0] = rig;
    cameraArray[1]->SetActive(false);
    // Skipped when the camera already has a target, which also keeps the target's yaw from being
    // added to the azimuth twice.
    if (courseCam->targetTransform == nullptr) {
        if (engine::GameObject* target = w.Find("CameraTarget(Clone)")) {
            courseCam->targetTransform = &target->transform();
            // The course record keeps its framing's yaw in the camera target's turn, so a
            // course can be looked at from a corner while the scene's own angle stays the
            // view from behind the tee.
            courseCam->azimuth += target->transform().eulerAngles().y;
        }
    }
    return true;
}

// A retry opens on the tee: the player has just seen the course and wants the next putt.
void GameController::StartCourseIntro() {
    PlaySession& session = PlaySession::Of(world());
    // Compared before the stored level is overwritten. Playing level 3, then 3 again, skips the
    // second intro; going 3, 4, 3 shows it each time.
    const bool sameCourse = session.lastPlayedLevel == levelNum;
    session.lastPlayedLevel = levelNum;
    if (sameCourse) return;
    auto& intro = gameObject().AddComponent<CourseIntro>();
    // If the intro declines to begin, its component is removed again and courseIntro is left
    // unset.
    if (intro.Begin(*this)) {
        courseIntro = &intro;
    } else {
        world().Destroy(intro);
    }
}

// The course could not be built: the player is told, and the play ends before it began.
void GameController::CourseDamaged(const std::string& why) {
    engine::Log::Line("GameController", "course ", levelNum, " cannot be played: ", why);
    courseError = std::string(CourseMakeController::DamagedMessage(IsJP(world())));
    if (AppManager* app = AppManager::Instance(world())) app->ShowCommonMessageDialog(courseError);
    PlaySession& session = PlaySession::Of(world());
    // With this set, the run ends and leaves its message in the session; otherwise the player is
    // taken back to the title.
    if (session.exitOnCourseError) {
        session.fatalMessage = courseError;
        world().Quit();
        return;
    }
    StartCoroutine(GoBackTitleAfterFade());
}

// A course is built while the fade that brought the player here is still lifting, and a
// scene change asked for during a fade is dropped: the way back waits for the fade to end.
engine::Coroutine GameController::GoBackTitleAfterFade() {
    co_await engine::WaitUntil([this] {
        const AppManager* app = AppManager::Instance(world());
        // Without an AppManager there is no fade to wait for, and the coroutine goes straight on.
        return app == nullptr || !app->IsFading();
    });
    GoBackTitle();
}

// ---- every frame --------------------------------------------------------------

bool GameController::BallAtRest() const {
    // A missing ball does not count as resting, so nothing that waits for rest can be set off by
    // it.
    if (myBall == nullptr) return false;
    const engine::Vec3 v = myBall->ballVelocity;
    return v.x * v.x + v.y * v.y + v.z * v.z < kRestSquaredSpeed;
}

void GameController::Update() {
    if (startPiece == nullptr || myBall == nullptr) return;
    // The hole is tested before the stroke limit and does not wait for the ball to rest, so a ball
    // holed with the last allowed stroke is a clear. The two flags shut each other out, and each
    // result starts only once.
    if (startPiece->inHole && !flagGameClear && !flagGameOver) {
        flagGameClear = true;
        engine::Log::Line("GameController", "GameClear !!");
        AppManager::currentGamePhase(world()) = GamePhase::GameClear;
        StartCoroutine(ShowGameClearPanel());
        HideSwingRetryButton();
        return;
    }
    const bool atRest = BallAtRest();
    if (atRest && startPiece->hits > gameOverHitNum && !flagGameClear && !flagGameOver) {
        flagGameOver = true;
        engine::Log::Line("GameController", "GameOver !!");
        AppManager::currentGamePhase(world()) = GamePhase::GameOver;
        StartCoroutine(ShowGameOverPanel());
        HideSwingRetryButton();
        return;
    }
    // Holds on every frame the ball lies still, so ShowSwingRetryButton is called repeatedly and
    // has to cope with that. The phase test keeps the button away once a result is in.
    if (atRest && startPiece->hits >= 1 && AppManager::currentGamePhase(world()) == GamePhase::GamePlay)
        ShowSwingRetryButton();
    if (flagCameraRotate) RotateCamera();
}

// Written every frame from the tee's count, so whatever changes the count need not tell the HUD.
void GameController::LateUpdate() { SetText(textShots, GetTextHits()); }

// ---- rotate buttons, camera switch, pause -----------------------------------------

void GameController::OnPointerDownRotateButtonL() {
    flagCameraRotate = true;
    rotateDirection = -1;
}

void GameController::OnPointerDownRotateButtonR() {
    flagCameraRotate = true;
    rotateDirection = 1;
}

// Both views stop: the one not shown keeps the turn it had when the view was switched
// under a held button, and would take it up again when it comes back.
void GameController::OnPointerUpRotateButtonL() {
    flagCameraRotate = false;
    rotateValue = 0;
    rotateDirection = 0;
    cameraArray[1]->GetComponent<CameraController>()->rotateAngle = 0;
    if (camControl != nullptr) camControl->angle = 0;
}

// Releasing either button stops the turn, even if the other is still held down.
void GameController::OnPointerUpRotateButtonR() { OnPointerUpRotateButtonL(); }

// The ramp follows the button held now and stands still while a drag aims the ball
// camera, so a button pressed during a drag turns its own way once the drag is over.
void GameController::RotateCamera() {
    const bool aiming = !flagCameraSwitch && myBall != nullptr && myBall->flagDragStart;
    rotateSpeed = aiming ? 0 : rotateDirection * rotateAddSpeed;
    // The turn speeds up while the button is held: with rotateAddSpeed at 10 and a frame of 0.02
    // seconds, each frame adds 0.6. The limit is tested before adding, so the value can pass it by
    // less than one step.
    if (std::abs(rotateValue) < rotateMaxValue) {
        rotateValue += rotateSpeed * 3 * static_cast<float>(world().time().deltaTime());
    }
    // The course camera takes twice the ramp value. The ball camera takes it as it is and also
    // refreshes the angle display, since its turn is the aim.
    if (flagCameraSwitch) {
        engine::GameObject* go = world().Find("CourseCamera");
        KELVARIN_ASSERT(go != nullptr, "GameScene builds the CourseCamera, active in the course view");
        go->GetComponent<CameraController>()->rotateAngle = rotateValue * 2;
    } else if (camControl != nullptr && (myBall == nullptr || !myBall->flagDragStart)) {
        camControl->angle = rotateValue;
        DrawSupportAngleValue(camControl->AngleY());
    }
}

void GameController::OnClickCameraSwitch() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    // The drag aimed with the ball camera, which goes away: its release would shoot
    // with no view to aim by, counting a stroke that moves nothing.
    if (myBall != nullptr) myBall->CancelDrag();
    flagCameraSwitch = !flagCameraSwitch;
    const bool course = flagCameraSwitch;
    imageButtonCameraSwitch->sprite = course ? spriteShot : spriteBinoculars;
    // Exactly one of the two cameras is left active. The slide-in panels belong to the ball view;
    // only their activity changes, so they come back where they were.
    if (cameraArray[0] != nullptr) cameraArray[0]->SetActive(!course);
    cameraArray[1]->SetActive(course);
    rectPanelRedo->gameObject().SetActive(!course);
    rectPanelTicket->gameObject().SetActive(!course);
}

void GameController::OnClickPause() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    // A key can pause mid-drag; the release then lands on the pause card, and the shot
    // it would make waits for the play to go on.
    if (myBall != nullptr) myBall->CancelDrag();
    // Stays at 0 until OnClickPlay, or a way out of the scene, sets it to 1 again.
    world().time().SetTimeScale(0);
    if (auto* ads = Oskerby::AdsManager::Instance(world())) {
        ads->ShowRect();
        ads->LoadRect();
    }
}

void GameController::OnClickPlay() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    world().time().SetTimeScale(1);
    if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->HideBanner();
}

void GameController::BackFromHelp() {
    // Gives back the control that Start took away when it opened the help dialog.
    if (myBall != nullptr) myBall->isNoControl = false;
}

void GameController::PlaySE(int n) {
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(n);
}

// ---- leaving the scene ---------------------------------------------------------

void GameController::OnClickRetry() {
    if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->HideBanner();
    PlaySE(static_cast<int>(SEID::ButtonOn));
    // The selected level is left as it is, so the same course is built again, and StartCourseIntro
    // recognises it and skips the intro.
    LeaveTo("Game");
}

void GameController::OnClickNext() {
    auto* ads = Oskerby::AdsManager::Instance(world());
    if (ads != nullptr) ads->HideBanner();
    // A player who has watched a rewarded video in this play is spared the interstitial.
    if (ads != nullptr && ads->IsHitGameEndInterstitialDisplay() && !isWatchedRewardedVideo) {
        SoundManager* sm = SoundManager::Instance(world());
        if (sm != nullptr) sm->PauseBGM();
        // When ShowInste returns true, leaving is up to the callback, which resumes the music and
        // then moves on. When it returns false, the music paused above is resumed below and the
        // scene is left at once.
        if (ads->ShowInste([this] {
                if (SoundManager* s = SoundManager::Instance(world())) s->ResumeBGM();
                GoNextOrBackTitle();
            })) {
            return;
        }
        if (sm != nullptr) sm->ResumeBGM();
    }
    GoNextOrBackTitle();
}

void GameController::OnClickExit(bool isResult) {
    auto* ads = Oskerby::AdsManager::Instance(world());
    if (ads != nullptr) ads->HideBanner();
    // The same arrangement as in OnClickNext, but with the title as the goal, and an exit that
    // does not come from a result skips the ad.
    if (isResult && ads != nullptr && ads->IsHitGameEndInterstitialDisplay() && !isWatchedRewardedVideo) {
        SoundManager* sm = SoundManager::Instance(world());
        if (sm != nullptr) sm->PauseBGM();
        if (ads->ShowInste([this] {
                if (SoundManager* s = SoundManager::Instance(world())) s->ResumeBGM();
                GoBackTitle();
            })) {
            return;
        }
        if (sm != nullptr) sm->ResumeBGM();
    }
    GoBackTitle();
}

void GameController::GoNextOrBackTitle() {
    // Levels count from 0, so with 100 courses the last one is 99, and from there the way leads to
    // the title.
    if (levelNum == Data::CourseMaxNum - 1) {
        PlaySE(static_cast<int>(SEID::ButtonBack));
        LeaveTo("Title");
        return;
    }
    PlaySE(static_cast<int>(SEID::ButtonOn));
    // Must be set before the scene change, because the next Start reads its level from here.
    AppManager::currentSelectLevel(world()) = levelNum + 1;
    LeaveTo("Game");
}

void GameController::GoBackTitle() {
    PlaySE(static_cast<int>(SEID::ButtonBack));
    LeaveTo("Title");
}

// A world built without the scene asked for (a test or tool that registers only
// "Game") ends the run instead, so a player is never left on a dead screen.
void GameController::LeaveTo(const std::string& scene) {
    if (!world().HasScene(scene)) {
        engine::Log::Line("GameController", "no scene \"", scene, "\" in this build; ending the run");
        world().Quit();
        return;
    }
    if (AppManager* app = AppManager::Instance(world())) {
        app->LoadScene(scene);
    } else {
        // Leaving from the pause card finds the time scale at 0, and the next scene would open
        // frozen.
        world().time().SetTimeScale(1);
        world().LoadScene(scene);
    }
}

void GameController::SetMainCameraEnabled(bool on) {
    engine::Log::Line("GameController", "Called SetMainCameraEnabled:", on);
    // The rig's root carries the CamControl and its child the camera tagged "cam".
    if (engine::GameObject* cam = world().FindWithTag("cam")) {
        if (CamControl* cc = cam->GetComponentInParent<CamControl>()) cc->SetCameraEnabled(on);
    }
    world().resources().UnloadUnusedAssets();
    if (on) {
        world().time().SetTimeScale(1);
    } else {
        // Switching the camera off also removes the ground for the rest of the scene; a later call
        // with true restores the camera and the clock but not the ground.
        DestroyGround();
        world().time().SetTimeScale(0);
    }
}

void GameController::DelayAction(float delay, std::function<void()> action) {
    StartCoroutine(DelayRoutine(delay, std::move(action)));
}

engine::Coroutine GameController::DelayRoutine(float delay, std::function<void()> action) {
    co_await engine::WaitForSeconds(delay);
    // An empty function is allowed and makes this a plain wait.
    if (action) action();
}

void GameController::SetGround(int bgmNum) {
    // The argument is the level divided by ten, and two groups share a ground: levels 0 to 19 use
    // ground 0, 60 to 79 ground 3. Groups 8 and 9 match no index, so every ground is switched off
    // and the sky changes instead. Any other number leaves the scene untouched.
    int only = -1;
    switch (bgmNum) {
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
        rs->settings().sky = bgmNum >= 8 ? earthSkyBox : normalSkyBox;
}

void GameController::DestroyGround() {
    // Taken by reference so that the slot itself is cleared; SetGround and a second call here then
    // pass over it.
    for (engine::GameObject*& g : groundObj) {
        if (g == nullptr) continue;
        // Hides the ground straight away, whatever the moment at which Destroy takes effect.
        g->SetActive(false);
        world().Destroy(*g);
        g = nullptr;
    }
}

// ---- results ----------------------------------------------------------------------

int GameController::GetStarCount() const {
    // Tests the strictest limit first, so the limits must not fall from clearStar3 to clearStar1.
    // With 2, 3 and 5, three strokes earn 2 stars and six earn none.
    if (hitsResult <= clearStar3) return 3;
    if (hitsResult <= clearStar2) return 2;
    if (hitsResult <= clearStar1) return 1;
    return 0;
}

void GameController::SaveGameData() {
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    d->SetCourseUnlock(levelNum + 1);
    // The stars go in before the unlock checks below, because CheckBallUnlockStarCount reads the
    // total from the record and has to see this clear.
    d->SetCourseStarData(levelNum, GetStarCount());
    d->SetCourseScore(levelNum, hitsResult);
    // The balls this clear earns share its flush: the dialog that shows them comes
    // about a second later, and a quit in between must not keep the clear without them.
    flagBallUnlockHoleInOne = CheckBallUnlockHoleInOne(clearHoleInOneItem);
    engine::Log::Line("GameController", "flagBallUnlockHoleInOne : ", flagBallUnlockHoleInOne, " ", clearHoleInOneItem);
    flagBallUnlockStarCount = CheckBallUnlockStarCount(clearStarItem, clearTargetStars);
    engine::Log::Line("GameController", "flagBallUnlockStarCount : ", flagBallUnlockStarCount, " ", clearStarItem);
    // In editor mode the flags and ball numbers are still set, but the balls are not entered in
    // the record.
    if (!CourseMakeController::editorMode(world())) {
        if (flagBallUnlockHoleInOne) d->RecordItemUnlock(clearHoleInOneItem);
        if (flagBallUnlockStarCount) d->RecordItemUnlock(clearStarItem);
    }
    d->SaveDisk();
}

void GameController::PlayClearStarSE(int n) {
    if (n == 1) PlaySE(static_cast<int>(SEID::ClearStar1));
    if (n == 2) PlaySE(static_cast<int>(SEID::ClearStar2));
    if (n == 3) PlaySE(static_cast<int>(SEID::ClearStar3));
}

bool GameController::CheckBallUnlockHoleInOne(int& itemNum) const {
    // -1 stands for no ball and is also what the return value is judged by, so ball numbers in the
    // list have to be 0 or more.
    itemNum = -1;
    const Data* d = PlayerData(world());
    if (d == nullptr) return false;
    ForEachPair(Data::HoleInOneUnlock, [&](int course, int ball) {
        // A pair "3/7" gives ball 7 for a single stroke on level index 3, unless the player
        // already has it.
        if (course == AppManager::currentSelectLevel(world()) && hitsResult == 1 && !d->CheckBallUnlock(ball)) {
            itemNum = ball;
            return true;
        }
        return false;
    });
    return itemNum >= 0;
}

bool GameController::CheckBallUnlockStarCount(int& itemNum, int& targetStars) const {
    itemNum = -1;
    targetStars = 0;
    const Data* d = PlayerData(world());
    if (d == nullptr) return false;
    const int total = d->GetStarCountAll();
    ForEachPair(Data::StarCountUnlock, [&](int stars, int ball) {
        // Takes the first pair in list order that is reached and not yet owned, so one clear
        // yields at most one such ball. With "10/3,20/4", 25 stars and ball 3 owned, the result is
        // ball 4 with a target of 20.
        if (total >= stars && !d->CheckBallUnlock(ball)) {
            itemNum = ball;
            targetStars = stars;
            return true;
        }
        return false;
    });
    return itemNum >= 0;
}

engine::Coroutine GameController::ShowAdsGameEnd(float wait) {
    co_await engine::WaitForSeconds(wait);
    const Data* d = PlayerData(world());
    // On the last course an open review request holds the ad back; without a record the request
    // counts as open. This and the flags below are read after the wait, so a dialog that came up
    // meanwhile is taken into account.
    const bool reviewPending = levelNum == Data::CourseMaxNum - 1 && (d == nullptr || d->reviewPushed() == 0);
    if (!isItemGetAtGameClear && !isRewardedVideoButtonShown && !reviewPending) {
        if (auto* ads = Oskerby::AdsManager::Instance(world())) ads->ShowRect();
    }
}

void GameController::ShowAdsGameEndAtCloseDialog() {
    if (AppManager::currentGamePhase(world()) != GamePhase::GameClear) return;
    // Cleared before the coroutine starts, since ShowAdsGameEnd shows nothing while it is set.
    isItemGetAtGameClear = false;
    StartCoroutine(ShowAdsGameEnd(0.01f));
}

void GameController::OnCloseItemDialog() { ShowAdsGameEndAtCloseDialog(); }

void GameController::OnClickShareAtGameClear() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    if (AppManager* app = AppManager::Instance(world()))
        StartCoroutine(app->PostShareMediaScreenshot(app->MsgShareAtLevelClear(), true));
}

void GameController::OnClickShareAtBallGet() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    if (AppManager* app = AppManager::Instance(world()))
        StartCoroutine(app->PostShareMediaScreenshot(app->MsgShareAtBallGet(), false));
}

void GameController::OnClickWriteReview() {
    PlaySE(static_cast<int>(SEID::ButtonOn));
    PlaySession& session = PlaySession::Of(world());
    session.Open(session.reviewURL);
    Data* d = PlayerData(world());
    // Without a record the page still opens, but nothing is marked or granted.
    if (d == nullptr) return;
    // The mark goes first: the ticket grant's flush then carries both, so a kill right after
    // can never leave the tickets on disk without the mark that stops a second grant.
    const bool firstTime = d->reviewPushed() == 0;
    d->SetReviewPushed(true);
    // Uses the state read before the mark was set: the first press grants 30 tickets, later ones
    // just open the page.
    if (firstTime) d->AddSwingRetryTicket(30);
}

void GameController::OnClickKelvarinPlus() {
    PlaySession& session = PlaySession::Of(world());
    session.Open(session.siblingGameURL);
}

}  // namespace game
