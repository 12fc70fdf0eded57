/*
 * Carries a stored volume to the picture, slider and sound manager at start, and a moved slider's
 * value back to the sound manager, the store and the picture.
 */
#include "game/title/VolumeSettingButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
Data* PlayerData(const engine::World& world) {
    AppManager* app = AppManager::Instance(world);
    // Null without an app manager; both callers then return before changing anything.
    return app != nullptr ? app->Data : nullptr;
}
}  // namespace

// The slider is set without reporting, so showing the stored value saves nothing.
void VolumeSettingButton::Start() {
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    const float v = Stored(*d);
    ShowState(v);
    slider->SetValueWithoutNotify(v);
    if (SoundManager* sm = SoundManager::Instance(world())) Apply(*sm, v, false);
}

void VolumeSettingButton::OnValueChanged() {
    Data* d = PlayerData(world());
    if (d == nullptr) return;
    const float v = slider->value();
    SoundManager* sm = SoundManager::Instance(world());
    // A missing sound manager skips only this step; the value is still stored and shown.
    if (sm) Apply(*sm, v, true);
    Store(*d, v);
    ShowState(v);
}

void VolumeSettingButton::ShowState(float v) {
    imageOn->gameObject().SetActive(v > 0);
    // The exact negation keeps one picture active for any value: 0.01 shows on, 0 shows off.
    imageOff->gameObject().SetActive(!(v > 0));
}

}  // namespace game
