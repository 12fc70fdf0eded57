#include "game/play/ShotBot.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/CourseIntro.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"

namespace game {

namespace {

// Shot lists and the message below spell full strength as 17.5.
static_assert(Ball::kMaxPower == 17.5f);

// Accepts a number only if it fills the whole text between outer spaces: " 12.5 " gives 12.5,
// "12.5x" gives nothing. The finite test is needed because from_chars also reads "inf" and "nan".
std::optional<float> Number(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

const char* PhaseName(GamePhase p) {
    switch (p) {
        case GamePhase::Launch:
            return "Launch";
        case GamePhase::BeforeTitle:
            return "BeforeTitle";
        case GamePhase::Title:
            return "Title";
        case GamePhase::LevelSelect:
            return "LevelSelect";
        case GamePhase::GameReady:
            return "GameReady";
        case GamePhase::GamePlay:
            return "GamePlay";
        case GamePhase::GameOver:
            return "GameOver";
        case GamePhase::GameClear:
            return "GameClear";
        case GamePhase::CannotPlay:
            return "CannotPlay";
    }
    return "Unknown";
}

}  // namespace

std::optional<std::vector<ShotBot::Shot>> ShotBot::ParseShots(std::string_view text, std::string& error) {
    std::vector<Shot> out;
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        const size_t semi = std::min(text.find(';', pos), text.size());
        const std::string_view entry = text.substr(pos, semi - pos);
        pos = semi + 1;
        ++index;
        if (entry.find_first_not_of(' ') == std::string_view::npos) continue;
        const size_t colon = entry.find(':');
        const auto yaw = colon == std::string_view::npos ? std::nullopt : Number(entry.substr(0, colon));
        const auto power = colon == std::string_view::npos ? std::nullopt : Number(entry.substr(colon + 1));
        if (!yaw || !power) {
            error = "shot " + std::to_string(index) + " '" + std::string(entry) + "' is not YAW:POWER";
            return std::nullopt;
        }
        if (*power < 0 || *power > Ball::kMaxPower) {
            error = "shot " + std::to_string(index) + ": power " + std::string(entry.substr(colon + 1)) +
                    " is outside 0..17.5";
            return std::nullopt;
        }
        out.push_back({*yaw, *power});
    }
    return out;
}

std::string ShotBot::ResultJson(engine::World& world) {
    const GameController* gc = world.FindObjectOfType<GameController>();
    nlohmann::ordered_json j;
    j["level"] = AppManager::currentSelectLevel(world) + 1;
    j["phase"] = PhaseName(AppManager::currentGamePhase(world));
    j["hits"] = gc != nullptr && gc->startPiece != nullptr ? gc->startPiece->hits : 0;
    j["hitsResult"] = gc != nullptr ? gc->hitsResult : 0;
    j["stars"] = gc != nullptr && gc->flagGameClear ? gc->GetStarCount() : 0;
    j["frames"] = world.time().frameCount();
    return j.dump();
}

// Setting finished_ first makes later updates skip the play logic. If the frame to run until has
// not come yet, Update does the quitting later.
void ShotBot::Finish() {
    finished_ = true;
    engine::Log::Line("ShotBot", "done after ", shotsDone_, " shots: ", ResultJson(world()));
    if (world().time().frameCount() >= keepRunningUntilFrame) world().Quit();
}

// Turns the rig and presses on the ball; false when the ball is off the screen.
bool ShotBot::StartShot(GameController& gc) {
    const Shot& shot = shots[size_t(shotsDone_)];
    engine::Vec3 euler = gc.camControl->GetCameraRotationEuler();
    euler.y = shot.yaw;
    gc.camControl->SetCameraRotationEuler(euler);
    engine::GameObject* camObj = world().FindWithTag("cam");
    engine::Camera* cam = camObj != nullptr ? camObj->GetComponent<engine::Camera>() : nullptr;
    if (cam == nullptr) return false;
    const engine::Vec3 ballVp = cam->WorldToViewportPoint(gc.myBall->transform().position());
    if (ballVp.z <= 0) return false;
    // The drag that gives this strength under Ball's shot rule; full strength is asked
    // for a little past saturation.
    const float d = shot.power >= Ball::kMaxPower ? 0.27f : shot.power / Ball::kPowerPerDrag + Ball::kDeadZone;
    // Away from the ball towards the middle of the screen, clear of the bottom buttons.
    const float vy = ballVp.y + d <= 0.97f ? ballVp.y + d : ballVp.y - d;
    const engine::Vec3 target = cam->ViewportToScreenPoint(engine::Vec3(ballVp.x, vy, ballVp.z));
    const engine::Vec3 press = cam->ViewportToScreenPoint(ballVp);
    targetX_ = target.x;
    targetY_ = target.y;
    world().GetSystem<engine::Input>()->InjectPointerDown(engine::Vec2(press.x, press.y));
    return true;
}

void ShotBot::Update() {
    engine::World& w = world();
    if (finished_) {
        if (w.time().frameCount() >= keepRunningUntilFrame) w.Quit();
        return;
    }
    if (w.time().frameCount() >= frameLimit) {
        engine::Log::Line("ShotBot", "frame limit ", frameLimit, " reached");
        Finish();
        return;
    }
    if (gc_ == nullptr || gc_->isDestroyed()) gc_ = w.FindObjectOfType<GameController>();
    GameController* gc = gc_;
    engine::Input* input = w.GetSystem<engine::Input>();
    if (gc == nullptr || input == nullptr || !gc->courseError.empty()) {
        Finish();
        return;
    }
    // The bot plays the course, not its opening look: it ends the look in the first frame it
    // sees it, as a tap would, and the ball's rest is counted as before, so every shot falls
    // on the frame it would without the look.
    if (gc->courseIntro != nullptr && gc->courseIntro->IsPlaying()) gc->courseIntro->Skip();
    if (gc->flagGameClear || gc->flagGameOver) {
        if (gc->flagResultShown) Finish();
        return;
    }
    if (gc->myBall == nullptr || gc->camControl == nullptr || gc->startPiece == nullptr) return;
    const engine::Vec2 target(targetX_, targetY_);
    switch (step_) {
        case Step::Press:
            input->InjectPointerMove(target);
            step_ = Step::Drag;
            return;
        case Step::Drag:
            input->InjectPointerUp(target);
            step_ = Step::Release;
            return;
        case Step::Release:
            ++shotsDone_;
            restFrames_ = 0;
            releaseFrame_ = w.time().frameCount();
            awaitingStroke_ = true;
            step_ = Step::WaitRest;
            return;
        case Step::WaitRest:
            break;
    }
    if (gc->dialogHelp != nullptr && gc->dialogHelp->IsDialogOpened()) {
        // Through its button, as a player closes it; tried again while its open clip still plays.
        if (w.time().frameCount() >= nextHelpClick_) {
            input->InjectClickOn("HUD/DialogHelp/ButtonOK");
            nextHelpClick_ = w.time().frameCount() + 30;
        }
        return;
    }
    if (awaitingStroke_) {
        // The stroke is counted 0.1 s after the hit; a release the ball took as "over the
        // ball" (a very short drag) makes none, and the next shot follows after a second.
        if (gc->startPiece->hits > hitsBefore_) {
            awaitingStroke_ = false;
        } else if (w.time().frameCount() - releaseFrame_ > 60) {
            engine::Log::Line("ShotBot", "shot ", shotsDone_, " made no stroke (released over the ball)");
            awaitingStroke_ = false;
        } else {
            return;
        }
    }
    restFrames_ = gc->myBall->CheckBallStop() && !gc->myBall->isNoControl ? restFrames_ + 1 : 0;
    // A few frames of rest, so the controller's end check of the same frames has spoken first.
    if (restFrames_ < 3) return;
    if (shotsDone_ >= static_cast<int>(shots.size())) {
        Finish();
        return;
    }
    hitsBefore_ = gc->startPiece->hits;
    if (StartShot(*gc)) {
        step_ = Step::Press;
    } else {
        engine::Log::Line("ShotBot", "the ball is not on the screen; shot ", shotsDone_ + 1, " skipped");
        ++shotsDone_;
    }
}

}  // namespace game
