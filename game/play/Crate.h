// A loose crate (a dynamic rigid body on the course). One that has fallen off the
// world removes itself once it is below height -100, so it does not fall for ever.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Props;
}

namespace game {

class Crate : public engine::Component {
public:
    /// Height below which the crate destroys itself, metres.
    static constexpr float kRemoveBelow = -100.0f;

    /// The crate has no template values; any property is an error.
    void Configure(engine::Props& props);

protected:
    void Update() override;
};

}  // namespace game
