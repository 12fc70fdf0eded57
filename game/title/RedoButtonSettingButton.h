// The settings switch for the redo-shot button during play: on shows the button. It
// shows the stored state when it starts and saves every tap at once.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

class RedoButtonSettingButton : public engine::Component {
public:
    engine::Image* imageOn = nullptr;   ///< shown while the redo button is offered
    engine::Image* imageOff = nullptr;  ///< shown while it is hidden

    /// Bound to the switch's tap: flips the stored state.
    void OnClickButton();

protected:
    void Start() override;

private:
    void Apply(bool on);
};

}  // namespace game
