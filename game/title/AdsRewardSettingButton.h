// The settings switch that allows rewarded video ads. It shows the stored state when
// it starts, saves every tap at once, tells the title (which shows or hides its
// reward-ticket button), and starts the ad networks the first time it is switched on
// in its scene, since they may not have been started at launch.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class AdsRewardSettingButton : public engine::Component {
public:
    engine::Image* imageOn = nullptr;                ///< shown while rewarded ads are allowed
    engine::Image* imageOff = nullptr;               ///< shown while they are not
    std::function<void(bool)> callbackStateChanged;  ///< set by the title; called with every new state
    std::function<void()> initializeAdSDKs;          ///< starts the ad networks; may be empty
    bool isInitAdsCalled = false;                    ///< the networks were started from here in this scene

    /// Bound to the switch's tap: flips and stores the state.
    void OnClickButton();

protected:
    void Start() override;

private:
    void ShowState(bool on);
};

}  // namespace game
