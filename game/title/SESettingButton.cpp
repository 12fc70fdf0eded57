/*
 * Ties the volume control to sound effects: the volume is read from and stored in the player data,
 * and applied through the sound manager.
 */
#include "game/title/SESettingButton.h"

#include "game/player/Data.h"
#include "game/sound/SoundManager.h"

namespace game {

float SESettingButton::Stored(const Data& d) const { return d.seVol(); }

void SESettingButton::Store(Data& d, float v) const { d.SetSEVol(v); }

void SESettingButton::Apply(SoundManager& sm, float v, bool /*byPlayer*/) const { sm.ChangeSettingSEVolume(v); }

}  // namespace game
