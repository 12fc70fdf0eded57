// The rectangle of a UI element inside its parent's rectangle: anchors (fractions
// of the parent), pivot (fraction of its own size), anchored position (of the
// pivot from the anchors' reference point) and size delta (size beyond the anchor
// span), in canvas units with y up. Scale and rotation about z come from the
// object's Transform. The UI system lays rectangles out each frame from the
// canvas down, computing again only the elements whose inputs changed; rect() and
// the screen conversions describe the last layout.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"

namespace engine {

class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask2D;

/// A rectangle by its lower left corner and size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    /// Extra scale set by selectable transitions, on top of the Transform's scale.
    float transitionScale = 1.0f;

    /// Adds the rectangle on the screen as "screenRect": [x, y, width, height] in pixels from the
    /// bottom left.
    void DumpState(nlohmann::json& out) const override;
    /// Reads "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" (each 2 or 3
    /// numbers within float range, the third unused); any other value is the template's error.
    void Configure(Props& p);

    /// Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void Stretch();
    /// Sets the size along x (0) or y (1) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle and everything on the screen below come from the UI system's last
    // layout; each getter first has it lay out when this frame's layout was skipped (a World
    // that draws nothing lays out only when someone asks).
    /// This element's rectangle in its own space (the pivot at the origin).
    const UiRect& rect() const {
        Settle();
        return rect_;
    }
    /// Local canvas units to screen pixels.
    const glm::mat3& localToScreen() const {
        Settle();
        return toScreen_;
    }
    /// Corners on the screen: bottom left, bottom right, top right, top left.
    std::array<Vec2, 4> GetScreenCorners() const;
    Vec2 ScreenCenter() const;
    /// The screen point in this element's space; nullopt when the element has no area.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// Screen pixels per canvas unit along x (the canvas scale times any local scale).
    float pixelsPerUnit() const;
    /// The nearest RectTransform above this one, or nullptr.
    RectTransform* parentRect() const;

    /// Places this rectangle inside a parent rectangle (called by the UI system's layout).
    void Layout(const UiRect& parent, const glm::mat3& parentToScreen);
    /// Places a canvas root: it covers the screen at `scale` pixels per canvas unit.
    void LayoutAsRoot(Vec2 screenSize, float scale);

private:
    friend class UISystem;
    /// Has the World's UI system lay out if it has not this frame.
    void Settle() const;
    // The other UI parts of this object, kept by the UI system between layouts while the
    // object's components stay the same (looking them up is most of a layout's cost).
    struct Parts {
        uint32_t version = ~0u;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        std::vector<LayoutGroup*> layouts;
        std::vector<Graphic*> graphics;
    };

    // Everything the last Layout read, so an unchanged element is not computed again.
    struct LayoutInputs {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float transitionScale;
        UiRect parent;
        glm::mat3 parentToScreen;
        uint64_t transformStamp;
        bool operator==(const LayoutInputs& o) const {
            return anchorMin == o.anchorMin && anchorMax == o.anchorMax && pivot == o.pivot &&
                   anchoredPosition == o.anchoredPosition && sizeDelta == o.sizeDelta &&
                   transitionScale == o.transitionScale && parent.x == o.parent.x && parent.y == o.parent.y &&
                   parent.width == o.parent.width && parent.height == o.parent.height &&
                   parentToScreen == o.parentToScreen && transformStamp == o.transformStamp;
        }
    };

    UiRect rect_;
    glm::mat3 toScreen_{1.0f};
    Parts parts_;
    LayoutInputs lastInputs_{};
    bool laidOut_ = false;
};

}  // namespace engine
