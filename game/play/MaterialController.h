// Gives this object's own material a colour when it starts (one template, many
// colours: the ball templates tint a shared look this way).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Props;
struct Material;
}  // namespace engine

namespace game {

class MaterialController : public engine::Component {
public:
    /// Colour given to the material at start.
    engine::Vec4 materialColor{1, 1, 1, 1};
    /// The material of this object's MeshRenderer, set at start; nullptr when there is none.
    engine::Material* myMaterial = nullptr;

    /// Template property: "materialColor".
    void Configure(engine::Props& props);

protected:
    void Start() override;
};

}  // namespace game
