#include "game/title/BallSelectButtoScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"

namespace game {

void BallSelectButtoScript::SetBallSelectButtonData(int num, const engine::Sprite& sprite, const std::string& unlockMsg,
                                                    bool unlock, bool selected) {
    num_ = num;
    imageBall->sprite = sprite;
    textUnlock->text = unlockMsg;
    SetUnlock(unlock);
    SetSelectImage(selected);
}

void BallSelectButtoScript::SetUnlock(bool unlock) {
    imageLock->gameObject().SetActive(!unlock);
    buttonBallSelect->interactable = unlock;
}

void BallSelectButtoScript::SetSelectImage(bool selected) { imageSelect->gameObject().SetActive(selected); }

// The button is inert while locked, but a script may still call this; the saved
// choice must never name a ball the player does not own.
void BallSelectButtoScript::OnClickBallSelect(int n) {
    AppManager* app = AppManager::Instance(world());
    if (app == nullptr || app->Data == nullptr) return;
    if (!app->Data->CheckBallUnlock(n)) {
        engine::Log::Line("BallSelect", "ball ", n, " is locked; the choice stays ", app->Data->ballSelectNum());
        return;
    }
    app->Data->SetBallSelectNum(n);
}

}  // namespace game
