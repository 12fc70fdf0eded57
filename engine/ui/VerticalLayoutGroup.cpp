/*
 * Places the children from the top down with a running y offset, which then also gives the group's
 * own height when it fits its content.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Configure(Props& p) {
    p.Vec4("padding", padding);
    p.Float("spacing", spacing);
    p.Bool("controlWidth", childControlWidth);
    p.Bool("fitHeight", fitHeightToContent);
}

void VerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    const float innerW = self.rect().width - padding.x - padding.y;
    float y = padding.z;
    const auto kids = ActiveChildren(self);
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform& c = *kids[i];
        const float h = c.sizeDelta.y;
        const float w = childControlWidth ? innerW : c.sizeDelta.x;
        PlaceTopLeft(c, padding.x, y, Vec2(w, h));
        // Spacing goes only between children: top padding 5, heights 40 and 60 and spacing 10 end
        // at y = 115.
        y += h + (i + 1 < kids.size() ? spacing : 0);
    }
    if (fitHeightToContent) FitHeight(self, y + padding.w);
}

}  // namespace engine
