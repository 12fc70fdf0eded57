// The music volume control of the settings (see VolumeSettingButton). Raising the
// music from silence starts the title music again.
#pragma once

#include "game/title/VolumeSettingButton.h"

namespace game {

class BGMSettingButton : public VolumeSettingButton {
protected:
    float Stored(const Data& d) const override;
    void Store(Data& d, float v) const override;
    void Apply(SoundManager& sm, float v, bool byPlayer) const override;
};

}  // namespace game
