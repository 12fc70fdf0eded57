// On a tall screen, moves a header down by half the extra canvas height, once at
// start.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIHeader : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
