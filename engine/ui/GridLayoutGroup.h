// Places the active child rectangles in a grid of fixed cells, left to right and
// top to bottom, either as many columns as fit or a fixed column count. It can
// grow its own height to the rows (for scroll contents).
#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Vec4 padding{0, 0, 0, 0};  ///< left, right, top, bottom
    /// 0: as many columns as fit the width; n: exactly n columns.
    int fixedColumnCount = 0;
    /// Centres the grid's columns horizontally inside the padding.
    bool centerHorizontally = false;
    bool fitHeightToContent = false;

    /// Reads "cellSize" (2 floats as a 3-vector's x, y), "spacing", "padding", "columns", "center",
    /// "fitHeight".
    void Configure(Props& p);
    void ArrangeChildren(RectTransform& self) override;
    /// Columns used by the last arrangement.
    int columns() const { return columns_; }

private:
    int columns_ = 1;
};

}  // namespace engine
