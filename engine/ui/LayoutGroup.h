// Something that places its element's children before they are laid out (grid
// and vertical layout groups). The UI system calls ArrangeChildren right after
// the element's own rectangle is known.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    /// Sets the anchors, pivots, positions and sizes of the active child rectangles.
    virtual void ArrangeChildren(RectTransform& self) = 0;

protected:
    /// Child rectangles of active children, in sibling order.
    static std::vector<RectTransform*> ActiveChildren(const RectTransform& self);
    /// Puts a child's top-left corner at (x, -y) from the parent's top left, with the given size.
    static void PlaceTopLeft(RectTransform& child, float x, float y, Vec2 size);
    /// Sets the group's own height, unless its anchors stretch it vertically.
    static void FitHeight(RectTransform& self, float height);
};

}  // namespace engine
