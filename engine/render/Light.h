// The scene's directional light (the sun): it shines along its transform's +z.
// The first enabled one is used; it may cast shadows through a shadow map.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"

namespace engine {

class Light : public Component {
public:
    Vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;
    /// How dark shadows are, 0 (none) to 1 (no light at all).
    float shadowStrength = 0.7f;

    /// Reads "color" (3 floats), "intensity", "shadows", "shadowStrength".
    void Configure(Props& p);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
