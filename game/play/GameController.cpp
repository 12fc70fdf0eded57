#include "game/play/GameController.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/play/StartPiece.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

// One decimal, as the support display shows angle and strength.
std::string OneDecimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

bool ShotSupportOn() {
    AppManager* app = AppManager::Instance();
    return app != nullptr && app->Data != nullptr && app->Data->shotSupportOn() == 1;
}

}  // namespace

void GameController::ShotBall() {
    engine::Log::Line("GameController", "GameController: ShotBall()");
    isRedoShot = false;
}

void GameController::CupIn(int hits) {
    engine::Log::Line("GameController", "Cup In : ", hits);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::BallCupIn);
    hitsResult = hits;
}

void GameController::DrawSupportPowerValue(float val) {
    if (ShotSupportOn() && textPower != nullptr) textPower->text = OneDecimal(val);
}

void GameController::DrawSupportAngleValue(float val) {
    if (ShotSupportOn() && textAngle != nullptr) textAngle->text = OneDecimal(val);
}

std::string GameController::GetTextHits() const {
    return startPiece != nullptr ? std::to_string(startPiece->hits) : std::string("0");
}

}  // namespace game
