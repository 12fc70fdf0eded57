// On a tall screen, grows an element by the whole extra canvas height, once at
// start.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIHeightFill : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
