// Hides its object on Android when it starts (elements that only other platforms show).
#pragma once

#include "engine/core/Component.h"

namespace game {

class AndroidOff : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
