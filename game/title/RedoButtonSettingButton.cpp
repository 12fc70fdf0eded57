/*
 * Switches the redo button setting through the player data and mirrors it in two pictures;
 * starting and tapping both end in Apply, which stores the state and then shows it.
 */
#include "game/title/RedoButtonSettingButton.h"

#include "engine/core/GameObject.h"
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

void RedoButtonSettingButton::Start() {
    if (Data* d = PlayerData(world())) Apply(d->redoOff() == 0);
}

void RedoButtonSettingButton::OnClickButton() {
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    // The stored flag is inverted: redoOff 1 means hidden, so passing redoOff != 0 turns it on,
    // and 0 turns it off.
    Apply(d->redoOff() != 0);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->PlaySE(SEID::ButtonOn);
}

void RedoButtonSettingButton::Apply(bool on) {
    if (Data* d = PlayerData(world())) d->SetRedoButton(on);
    imageOn->gameObject().SetActive(on);
    imageOff->gameObject().SetActive(!on);
}

}  // namespace game
