// A volume control of the settings: a slider from 0 to 1 and an on/off picture (on
// while the volume is above 0). It shows the stored volume when it starts and applies
// and saves every change at once. The music and effect controls differ only in which
// volume they read, store and apply. The references belong to the scene.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class Data;
class SoundManager;

class VolumeSettingButton : public engine::Component {
public:
    engine::Slider* slider = nullptr;   ///< the volume, 0 to 1
    engine::Image* imageOn = nullptr;   ///< shown while the volume is above 0
    engine::Image* imageOff = nullptr;  ///< shown at 0

    /// Bound to the slider's value change: applies, stores and saves the slider's value.
    void OnValueChanged();

protected:
    void Start() override;
    /// The stored volume.
    virtual float Stored(const Data& d) const = 0;
    /// Stores and saves a new volume.
    virtual void Store(Data& d, float v) const = 0;
    /// Hands the volume to the sound manager; `byPlayer` is false for the value shown at start.
    virtual void Apply(SoundManager& sm, float v, bool byPlayer) const = 0;

private:
    void ShowState(float v);
};

}  // namespace game
