// Something that places its element's children before they are laid out (grid
// and vertical layout groups). The UI system calls ArrangeChildren right after
// the element's own rectangle is known.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    /// Sets the anchors, pivots, positions and sizes of the active child rectangles.
    virtual void ArrangeChildren(RectTransform& self) = 0;
};

}  // namespace engine
