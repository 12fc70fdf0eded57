#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::ActiveChildren(const RectTransform& self) {
    std::vector<RectTransform*> out;
    for (Transform* c : self.transform().children()) {
        if (!c->gameObject().activeSelf()) continue;
        if (auto* rt = c->gameObject().GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Puts a child's top-left corner at (x, -y) from the parent's top left, with the given size.
void LayoutGroup::PlaceTopLeft(RectTransform& child, float x, float y, Vec2 size) {
    child.anchorMin = child.anchorMax = Vec2(0, 1);
    child.sizeDelta = size;
    child.anchoredPosition = Vec2(x + child.pivot.x * size.x, -(y + (1 - child.pivot.y) * size.y));
}

void LayoutGroup::FitHeight(RectTransform& self, float height) {
    if (self.anchorMin.y != self.anchorMax.y) return;
    self.sizeDelta.y = height;
}

}  // namespace engine
