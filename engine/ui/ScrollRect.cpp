/*
 * Moves a content rectangle inside a view by rewriting its anchoredPosition, with edge handling,
 * inertia and scroll bar linking. Drag and wheel handlers compute a wanted position, correct it
 * through CalculateOffset and store it with SetContentPosition, while the normalized setters shift
 * one axis directly. Bounds are measured in the view's local space, so the content is laid out
 * again after each move. LateUpdate then runs the spring or inertia and compares with
 * prevPosition_ to report movement from whichever source. Awake must resolve the paths before
 * Start hooks up the bars.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

// How far content dragged past an edge actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result keeps the sign of the overshoot and approaches viewSize without reaching it. With
    // a view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards a target (the classic game-programming form).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) by a polynomial, which stays between 0 and 1 for any positive step, so
    // a long frame does not make the spring blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

}  // namespace

void ScrollRect::Configure(Props& p) {
    p.String("content", contentPath_);
    p.String("viewport", viewportPath_);
    p.String("verticalScrollbar", vBarPath_);
    p.String("horizontalScrollbar", hBarPath_);
    p.Bool("horizontal", horizontal);
    p.Bool("vertical", vertical);
    p.Bool("inertia", inertia);
    std::string m;
    if (p.String("movement", m)) {
        // An unrecognised word selects Elastic; without the property the current movementType
        // stays.
        movementType = m == "clamped"        ? MovementType::Clamped
                       : m == "unrestricted" ? MovementType::Unrestricted
                                             : MovementType::Elastic;
    }
}

void ScrollRect::Awake() {
    auto find = [&](const std::string& path) -> GameObject* {
        if (path.empty()) return nullptr;
        Transform* t = transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    };
    // A pointer already assigned wins over its path, and a path that finds nothing leaves the
    // pointer null.
    if (!content) {
        if (GameObject* g = find(contentPath_)) content = g->GetComponent<RectTransform>();
    }
    if (!viewport) {
        if (GameObject* g = find(viewportPath_)) viewport = g->GetComponent<RectTransform>();
    }
    if (!verticalScrollbar) {
        if (GameObject* g = find(vBarPath_)) verticalScrollbar = g->GetComponent<Scrollbar>();
    }
    if (!horizontalScrollbar) {
        if (GameObject* g = find(hBarPath_)) horizontalScrollbar = g->GetComponent<Scrollbar>();
    }
}

void ScrollRect::Start() {
    if (verticalScrollbar) {
        verticalScrollbar->onValueChanged.AddListener([this](float v) {
            // UpdateScrollbars sets syncingBars_ while it writes to the bars, so a change it
            // causes itself is not fed back as a scroll request.
            if (!syncingBars_) SetVerticalNormalizedPosition(v);
        });
    }
    if (horizontalScrollbar) {
        horizontalScrollbar->onValueChanged.AddListener([this](float v) {
            if (!syncingBars_) SetHorizontalNormalizedPosition(v);
        });
    }
    if (content) prevPosition_ = content->anchoredPosition;
    UpdateScrollbars();
}

// Without a viewport this object must carry a RectTransform itself, since the result is
// dereferenced unchecked.
RectTransform& ScrollRect::View() const {
    if (viewport) return *viewport;
    return *gameObject().GetComponent<RectTransform>();
}

// Lays the content out at once, because its corners otherwise still describe the layout before
// anchoredPosition changed. The view's rectangle is passed as the parent, which is why the content
// has to be its direct child. Layout returns early on unchanged inputs, so repeated calls cost
// little.
void ScrollRect::RefreshContent() const {
    RectTransform& v = View();
    if (content) content->Layout(v.rect(), v.localToScreen());
}

ScrollRect::Bounds2 ScrollRect::ViewBounds() const {
    const UiRect& r = View().rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds2 ScrollRect::ContentBounds() const {
    if (!content) return ViewBounds();
    Bounds2 b{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec2& c : content->GetScreenCorners()) {
        const auto l = View().ScreenToLocal(c);
        // A view with no area cannot convert points; answering with the view's own bounds leaves
        // nothing to scroll.
        if (!l) return ViewBounds();
        b.min = glm::min(b.min, *l);
        b.max = glm::max(b.max, *l);
    }
    // Content smaller than the view behaves as if padded to the view's size around its pivot.
    const Bounds2 view = ViewBounds();
    const Vec2 excess = view.size() - b.size();
    for (int a = 0; a < 2; ++a) {
        // With a view 100 high, content 60 high and pivot y 1, all 40 spare units go below, so the
        // content rests at the top.
        if (excess[a] > 0) {
            b.min[a] -= excess[a] * content->pivot[a];
            b.max[a] += excess[a] * (1 - content->pivot[a]);
        }
    }
    return b;
}

// Returns the correction that brings the content back to the view's edges if it were first moved
// by delta from its present position. For a view starting at 0 and a content minimum that would
// land at 10, it is -10. Disabled axes get 0.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset(0);
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    const Vec2 lo = c.min + delta, hi = c.max + delta;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        if (lo[a] > view.min[a] + 1e-3f)
            offset[a] = view.min[a] - lo[a];
        else if (hi[a] < view.max[a] - 1e-3f)
            offset[a] = view.max[a] - hi[a];
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    // Callers compute both axes; a locked axis is put back to its current coordinate here.
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    content->anchoredPosition = p;
    RefreshContent();
}

Vec2 ScrollRect::normalizedPosition() const {
    RefreshContent();
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        const float hidden = c.size()[a] - view.size()[a];
        // With 300 units of content in a view of 100, hidden is 200; a view starting 50 above the
        // content's minimum gives 0.25. When nothing is hidden the division is avoided and the
        // answer is 0 or 1. Content pulled past an edge gives values outside 0 to 1.
        out[a] = hidden <= 1e-4f ? (view.min[a] > c.min[a] + 1e-3f ? 1.0f : 0.0f) : (view.min[a] - c.min[a]) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    if (!content || !std::isfinite(value)) return;
    RefreshContent();
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    const float hidden = c.size()[axis] - view.size()[axis];
    // Inverts normalizedPosition: value 0.25 with 200 hidden puts the content's minimum 50 below
    // the view's. The value is not clamped, and onValueChanged follows from LateUpdate.
    const float wantMin = view.min[axis] - value * hidden;
    const float delta = wantMin - c.min[axis];
    if (std::fabs(delta) > 0.01f) {
        content->anchoredPosition[axis] += delta;
        RefreshContent();
        velocity[axis] = 0;
    }
    UpdateScrollbars();
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }

void ScrollRect::UpdateScrollbars() {
    if (!content) return;
    syncingBars_ = true;
    const Vec2 n = normalizedPosition();
    const Bounds2 view = ViewBounds(), c = ContentBounds();
    if (verticalScrollbar && !verticalScrollbar->isDestroyed()) {
        // The handle covers the visible fraction: a view of 100 over content of 300 gives about
        // 0.33.
        verticalScrollbar->SetSize(c.size().y > 0 ? std::clamp(view.size().y / c.size().y, 0.0f, 1.0f) : 1.0f);
        verticalScrollbar->SetValueWithoutNotify(n.y);
    }
    if (horizontalScrollbar && !horizontalScrollbar->isDestroyed()) {
        horizontalScrollbar->SetSize(c.size().x > 0 ? std::clamp(view.size().x / c.size().x, 0.0f, 1.0f) : 1.0f);
        horizontalScrollbar->SetValueWithoutNotify(n.x);
    }
    syncingBars_ = false;
}

// Ends leftover inertia here, so it does not mix into the speed LateUpdate estimates during the
// drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    const auto l = View().ScreenToLocal(e.position);
    if (!l) return;
    RefreshContent();
    // OnDrag works from these two starting points rather than summing steps, so the rubber-band
    // reduction does not accumulate.
    pointerStart_ = *l;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    const auto l = View().ScreenToLocal(e.position);
    if (!l) return;
    Vec2 position = contentStart_ + (*l - pointerStart_);
    // The bounds are those of the current position, so the offset needs the move relative to it,
    // not the absolute target.
    const Vec2 offset = CalculateOffset(position - content->anchoredPosition);
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds2 view = ViewBounds();
        for (int a = 0; a < 2; ++a) {
            // Adding offset placed the content exactly at the edge; this lets it back out by the
            // reduced distance. An offset of -100 in a view of 200 ends about 43 past the edge.
            if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 delta = e.scrollDelta;
    // A positive wheel step lowers the content, since y points up, and so reveals what lies above.
    delta.y *= -1;
    // A vertical-only view scrolls with a sideways wheel too.
    if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    Vec2 position = content->anchoredPosition + delta * scrollSensitivity;
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps the spring and inertia independent of the game's time scale.
    const float dt = static_cast<float>(world().time().unscaledDeltaTime());
    RefreshContent();
    const Vec2 offset = CalculateOffset(Vec2(0));
    if (!dragging_ && dt > 0 && (offset != Vec2(0) || velocity != Vec2(0))) {
        Vec2 position = content->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float speed = velocity[a];
                position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity[a]) < 1) velocity[a] = 0;
                position[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        const Vec2 v = (content->anchoredPosition - prevPosition_) / dt;
        // Blends towards this frame's speed, by 0.16 for a 0.016 s frame, so one jerky frame does
        // not decide the release speed. It must run before prevPosition_ is updated below.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10));
    }
    if (content->anchoredPosition != prevPosition_) {
        UpdateScrollbars();
        onValueChanged.Invoke(normalizedPosition());
        // Stored after the listeners run, so a move made by a listener is not reported again next
        // frame.
        prevPosition_ = content->anchoredPosition;
    }
}

}  // namespace engine
