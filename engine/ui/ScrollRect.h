// A scroll view: the content rectangle moves inside the viewport when dragged or
// scrolled, carries on with inertia after release, and either springs back past
// its edges (elastic), stops at them (clamped) or goes anywhere (unrestricted).
// normalizedPosition is (0, 0) at the bottom left of the content and (1, 1) at
// its top right; linked scroll bars follow it and drive it. The content must be
// a direct child of the viewport.
#pragma once

#include <string>

#include "engine/core/Props.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    /// Defaults to this object's rectangle.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds the elastic spring takes to bring the content back.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Fraction of the velocity left after one second.
    float decelerationRate = 0.135f;
    /// Canvas units per wheel step.
    float scrollSensitivity = 30.0f;
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    /// Canvas units per second.
    Vec2 velocity{0, 0};
    UIEvent<Vec2> onValueChanged;

    /// Reads "content", "viewport", "verticalScrollbar", "horizontalScrollbar" (paths from this
    /// object), "horizontal", "vertical", "movement" ("elastic", "clamped", "unrestricted"),
    /// "inertia".
    void Configure(Props& p);

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    void StopMovement() { velocity = Vec2(0); }
    bool dragging() const { return dragging_; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    struct Bounds2 {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    RectTransform& View() const;
    void RefreshContent() const;
    Bounds2 ViewBounds() const;
    Bounds2 ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void UpdateScrollbars();
    void SetNormalizedAxis(float value, int axis);

    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 prevPosition_{0, 0};
    bool dragging_ = false;
    bool syncingBars_ = false;
    std::string contentPath_, viewportPath_, hBarPath_, vBarPath_;
};

}  // namespace engine
