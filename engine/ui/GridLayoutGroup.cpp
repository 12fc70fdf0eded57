/*
 * Lays the active children out row by row in equal cells, starting from the padded top-left
 * corner, and can then set the parent's height to the rows used.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Configure(Props& p) {
    Vec3 v(cellSize, 0);
    if (p.Vec3("cellSize", v)) cellSize = Vec2(v.x, v.y);
    v = Vec3(spacing, 0);
    if (p.Vec3("spacing", v)) spacing = Vec2(v.x, v.y);
    p.Vec4("padding", padding);
    p.Int("columns", fixedColumnCount);
    p.Bool("center", centerHorizontally);
    p.Bool("fitHeight", fitHeightToContent);
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    const float innerW = self.rect().width - padding.x - padding.y;
    // A row of n cells has only n - 1 gaps, so one spacing is added before dividing: 320 inside,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The minimum of 1 keeps the divisions
    // by columns_ below valid.
    columns_ =
        fixedColumnCount > 0
            ? fixedColumnCount
            : std::max(1, static_cast<int>(std::floor((innerW + spacing.x) / std::max(1e-3f, cellSize.x + spacing.x))));
    const float gridW = columns_ * cellSize.x + (columns_ - 1) * spacing.x;
    const float x0 = padding.x + (centerHorizontally ? std::max(0.0f, (innerW - gridW) * 0.5f) : 0.0f);
    const auto kids = ActiveChildren(self);
    for (size_t i = 0; i < kids.size(); ++i) {
        const int col = static_cast<int>(i) % columns_, row = static_cast<int>(i) / columns_;
        PlaceTopLeft(*kids[i], x0 + col * (cellSize.x + spacing.x), padding.z + row * (cellSize.y + spacing.y),
                     cellSize);
    }
    // Rounds up so a part-filled last row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = kids.empty() ? 0 : (static_cast<int>(kids.size()) + columns_ - 1) / columns_;
    if (fitHeightToContent) {
        FitHeight(self, padding.z + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y);
    }
}

}  // namespace engine
