/*
 * Connects the shared volume control to the stored music volume and the sound manager.
 */
#include "game/title/BGMSettingButton.h"

#include "game/player/Data.h"
#include "game/sound/SEID.h"
#include "game/sound/SoundManager.h"

namespace game {

float BGMSettingButton::Stored(const Data& d) const { return d.bgmVol(); }

void BGMSettingButton::Store(Data& d, float v) const { d.SetBGMVol(v); }

void BGMSettingButton::Apply(SoundManager& sm, float v, bool byPlayer) const {
    sm.ChangeSettingBGMVolume(v);
    // The volume must be applied first: PlayBGM returns while isBGMOff is set, and a volume above
    // 0 clears it.
    if (byPlayer && v > 0) sm.PlayBGM(kTitleBGM);
}

}  // namespace game
