#include "game/title/BGMSettingButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
Data* PlayerData() {
    AppManager* app = AppManager::Instance();
    return app != nullptr ? app->Data : nullptr;
}
}  // namespace

// The slider is set without reporting, so showing the stored value saves nothing and
// starts no music.
void BGMSettingButton::Start() {
    Data* d = PlayerData();
    if (d == nullptr) return;
    const float v = d->bgmVol();
    ShowState(v);
    if (slider) slider->SetValueWithoutNotify(v);
    if (SoundManager* sm = SoundManager::Instance(world())) sm->ChangeSettingBGMVolume(v);
}

void BGMSettingButton::OnValueChanged() {
    Data* d = PlayerData();
    if (slider == nullptr || d == nullptr) return;
    const float v = slider->value();
    SoundManager* sm = SoundManager::Instance(world());
    if (sm) sm->ChangeSettingBGMVolume(v);
    d->SetBGMVol(v);
    ShowState(v);
    if (sm && v > 0) sm->PlayBGM(kTitleBGM);
}

void BGMSettingButton::ShowState(float v) {
    if (imageOn) imageOn->gameObject().SetActive(v > 0);
    if (imageOff) imageOff->gameObject().SetActive(!(v > 0));
}

}  // namespace game
