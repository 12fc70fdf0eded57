// On a tall screen, grows an element by the height of the unsafe strip at the
// bottom of the screen, then removes itself 0.1 s later.
#pragma once

#include "engine/core/Component.h"

namespace game {

class SafeAreaUIHeight : public engine::Component {
protected:
    void Start() override;

private:
    engine::Coroutine RemoveSoon();
};

}  // namespace game
