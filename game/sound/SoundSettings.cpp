/*
 * Copies the stored volumes and turns "off" values of 0 into true switches.
 */
#include "game/sound/SoundSettings.h"

#include "game/player/Data.h"

namespace game {

SoundSettings SoundSettings::FromData(const Data& data) {
    return {data.bgmVol(), data.seVol(), data.bgmOff() == 0, data.seOff() == 0};
}

}  // namespace game
