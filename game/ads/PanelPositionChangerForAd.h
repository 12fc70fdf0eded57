// Moves a panel's vertical anchored position on narrow screens when its scene
// starts, once, so the panel makes room for the banner and rectangle adverts: a
// screen taller than 9:16 stretches the y by how much narrower it is. Screens at
// least widthNoChangeMin pixels wide are left alone. Needs a RectTransform on its
// object; without one it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Oskerby {

class PanelPositionChangerForAd : public engine::Component {
public:
    /// The reference aspect ratio, width divided by height.
    float fBaseRate = 0.5625f;
    /// Screens at least this many pixels wide are left alone.
    int widthNoChangeMin = 760;

    /// The anchored position for a screen of `width` by `height` pixels; unchanged on a wide
    /// screen or one with no height.
    engine::Vec2 ShiftedPosition(engine::Vec2 anchored, float width, float height) const;

protected:
    void Start() override;
};

}  // namespace Oskerby
