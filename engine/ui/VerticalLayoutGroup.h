// Stacks the active child rectangles top to bottom with padding and spacing. It
// can set the children's widths to its own, and grow its own height to the stack
// (for scroll contents).
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
public:
    Vec4 padding{0, 0, 0, 0};  ///< left, right, top, bottom
    float spacing = 0;
    /// Children take the group's inner width.
    bool childControlWidth = true;
    /// The group's height follows its children (its anchors must not stretch vertically).
    bool fitHeightToContent = false;

    /// Reads "padding" (4 floats: left, right, top, bottom), "spacing", "controlWidth",
    /// "fitHeight".
    void Configure(Props& p);
    void ArrangeChildren(RectTransform& self) override;
};

}  // namespace engine
