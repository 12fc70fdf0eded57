// On a tall screen, makes a footer 55 % as high as the extra canvas height, once at
// start.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIFooter : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
