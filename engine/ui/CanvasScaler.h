// How a canvas fits the screen: constant pixels, or scaled from a reference
// resolution, matching its width (0), its height (1) or a blend of both (the
// blend works on the logarithm of the two ratios, so 0.5 sits between them).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    /// Pixels per canvas unit in ConstantPixelSize mode.
    float scaleFactor = 1.0f;

    /// Reads "referenceResolution" (2 numbers within float range), "match", "constantPixelSize",
    /// "scaleFactor"; a value of another shape is the template's error.
    void Configure(Props& p);
    /// Pixels per canvas unit on a screen of this size.
    float ScaleFor(Vec2 screenSize) const;
};

}  // namespace engine
