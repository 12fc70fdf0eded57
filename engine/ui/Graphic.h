// Something a UI element draws: a colour, whether the pointer can hit it, and the
// quads it adds each frame. Graphics draw in hierarchy order, children over
// parents and later siblings over earlier ones.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Vec4 color{1, 1, 1, 1};
    /// When false the pointer passes through this graphic.
    bool raycastTarget = true;
    /// Colour multiplier set by a selectable's transition.
    Vec4 tint{1, 1, 1, 1};

    /// The element's RectTransform (nullptr if the object has none).
    RectTransform* rectTransform() const;
    /// Adds this graphic's quads; `rect` is the element's layout.
    virtual void Populate(UiMeshBuilder& builder, const RectTransform& rect) = 0;
    Vec4 drawColor() const { return color * tint; }
};

}  // namespace engine
