/*
 * Holds a value between two limits and shows it as a 0..1 fraction through the anchors of a fill
 * and a handle. Pointer input takes the reverse path: screen position to track fraction, then
 * through SetNormalizedValue to SetValue, where it is clamped and reported. Presses and drags use
 * the same path without a grab offset, so the value goes straight to the pointer.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
Slider::Direction DirectionByName(const std::string& s) {
    if (s == "rightToLeft") return Slider::Direction::RightToLeft;
    if (s == "bottomToTop") return Slider::Direction::BottomToTop;
    if (s == "topToBottom") return Slider::Direction::TopToBottom;
    // Unknown names also end up here.
    return Slider::Direction::LeftToRight;
}
}  // namespace

void Slider::Configure(Props& p) {
    p.Float("min", minValue);
    p.Float("max", maxValue);
    p.Float("value", value_);
    p.Bool("wholeNumbers", wholeNumbers);
    p.Bool("interactable", interactable);
    std::string d;
    if (p.String("direction", d)) direction = DirectionByName(d);
    p.String("fillRect", fillPath_);
    p.String("handleRect", handlePath_);
}

void Slider::Awake() {
    Selectable::Awake();
    auto find = [&](const std::string& path) -> RectTransform* {
        if (path.empty()) return nullptr;
        Transform* t = transform().Find(path);
        return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
    };
    // A rectangle assigned before Awake wins over the configured path.
    if (!fillRect) fillRect = find(fillPath_);
    if (!handleRect) handleRect = find(handlePath_);
    // Configure stores the value as read, so it is brought into range here, without notifying
    // listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // The limits are sorted because minValue may exceed maxValue, and std::clamp requires lo <=
    // hi. Any non-finite input, positive infinity included, becomes the lower limit.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float nv = Clamp(v);
    if (nv == value_) return;
    // Stored and drawn before the event, so a listener that reads value() gets the new one.
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. An inverted range works: with min 10 and max 0, a value
    // of 7.5 gives -2.5 / -10 = 0.25.
    if (std::fabs(maxValue - minValue) < 1e-9f) return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (fillRect) {
        // The fill grows from the end where the value is lowest: at t = 0.3 it spans 0 to 0.3, or
        // 0.7 to 1 when reversed.
        fillRect->anchorMin[axis] = reversed ? 1 - t : 0;
        fillRect->anchorMax[axis] = reversed ? 1 : t;
        fillRect->anchorMin[1 - axis] = 0;
        fillRect->anchorMax[1 - axis] = 1;
        fillRect->sizeDelta[axis] = 0;
        fillRect->anchoredPosition[axis] = 0;
    }
    if (handleRect) {
        const float at = reversed ? 1 - t : t;
        // Both anchors meet at one point, and sizeDelta is left alone, so the handle keeps its
        // configured size along the track.
        handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = at;
        handleRect->anchorMin[1 - axis] = 0;
        handleRect->anchorMax[1 - axis] = 1;
        handleRect->anchoredPosition[axis] = 0;
    }
}

void Slider::Update() {
    Selectable::Update();
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the handle's parent when there is a handle, else the slider itself.
    RectTransform* track = handleRect ? handleRect->parentRect() : gameObject().GetComponent<RectTransform>();
    if (!track) return;
    const auto local = track->ScreenToLocal(screen);
    if (!local) return;
    const UiRect& r = track->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    float t = vertical ? (local->y - r.y) / len : (local->x - r.x) / len;
    // Clamped before the flip, so a pointer dragged past either end holds the value at that end.
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    // A slider follows the pointer from the first pixel, not after the drag threshold.
    e.dragging = true;
}

}  // namespace engine
