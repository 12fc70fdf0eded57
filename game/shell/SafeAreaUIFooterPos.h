// When the safe area is shorter than the screen, lifts an element above the unsafe
// strip at the bottom (whole canvas units), then removes itself 0.1 s later.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIFooterPos : public engine::Component {
protected:
    void Start() override;

private:
    engine::Coroutine RemoveSoon();
};

}  // namespace game
