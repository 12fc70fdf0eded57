/*
 * Start and taps read the player's record through the application manager and pass its flag to
 * ShowState; without a manager or record, both leave the images unchanged.
 */
#include "game/title/AdsRewardSettingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    return app != nullptr ? app->Data : nullptr;
}
}  // namespace

void AdsRewardSettingButton::Start() {
    if (Data* d = PlayerData(world())) ShowState(d->RewardAdsOn());
}

void AdsRewardSettingButton::OnClickButton() {
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    const bool on = !d->RewardAdsOn();
    // Stored before the callback runs, so a listener can already read the new state from the
    // record.
    d->SetRewardAdsOnOff(on);
    if (callbackStateChanged) callbackStateChanged(on);
    ShowState(on);
    // Taps on, off, on start the networks once: switching off leaves the flag set.
    if (on && !isInitAdsCalled) {
        isInitAdsCalled = true;
        engine::Log::Line("AdsRewardSetting", "InitializeAdSDKs");
        if (initializeAdSDKs) initializeAdSDKs();
    }
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
}

// Needs both images set; exactly one is left active.
void AdsRewardSettingButton::ShowState(bool on) {
    imageOn->gameObject().SetActive(on);
    imageOff->gameObject().SetActive(!on);
}

}  // namespace game
