// The root of a UI tree drawn over the 3-D views (screen-space overlay). Its
// object needs a RectTransform; its CanvasScaler, if any, sets how many screen
// pixels a canvas unit is. Canvases draw in increasing sortingOrder.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Props.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    /// Reads "sortingOrder".
    void Configure(Props& p);
    /// Screen pixels per canvas unit, from the scaler on this object (1 without one).
    float scaleFactor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
