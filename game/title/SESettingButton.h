// The sound-effect volume control of the settings: a slider from 0 to 1 and an on/off
// picture (on while the volume is above 0). It shows the stored volume when it starts
// and applies and saves every change at once. The references belong to the scene.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class SESettingButton : public engine::Component {
public:
    engine::Slider* slider = nullptr;   ///< the volume, 0 to 1
    engine::Image* imageOn = nullptr;   ///< shown while the volume is above 0
    engine::Image* imageOff = nullptr;  ///< shown at 0

    /// Bound to the slider's value change: applies, stores and saves the slider's value.
    void OnValueChanged();

protected:
    void Start() override;

private:
    void ShowState(float v);
};

}  // namespace game
