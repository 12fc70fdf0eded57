/*
 * Maps a value in 0..1 to the anchors of a handle covering the fraction size_ of its track, and
 * maps pointer positions back to values. The handle can travel 1 - size_ of the track, so its low
 * edge is value_ * (1 - size_); drawing, hit testing and dragging all rely on that relation. A
 * press either grabs the handle or pages, and later drags act only on a grab.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::Configure(Props& p) {
    p.Float("value", value_);
    p.Float("size", size_);
    p.Bool("interactable", interactable);
    std::string d;
    if (p.String("direction", d)) {
        direction = d == "leftToRight"   ? Direction::LeftToRight
                    : d == "rightToLeft" ? Direction::RightToLeft
                    : d == "topToBottom" ? Direction::TopToBottom
                                         : Direction::BottomToTop;
    }
    p.String("handleRect", handlePath_);
}

void Scrollbar::Awake() {
    Selectable::Awake();
    if (!handleRect && !handlePath_.empty()) {
        if (Transform* t = transform().Find(handlePath_)) handleRect = t->gameObject().GetComponent<RectTransform>();
    }
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Scrollbar::Clamp(float v) const {
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    // n steps have n - 1 intervals: with 5 steps, 0.6 becomes round(2.4) / 4 = 0.5.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    return v;
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) {
    const float nv = Clamp(v);
    // Compared after snapping, so a drag that stays within one step reports nothing.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(std::isfinite(s) ? s : 1.0f, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    float lo = value_ * (1 - size_);
    // Mirrors the span: with size 0.2 and value 1, lo goes from 0.8 to 0.
    if (reversed) lo = 1 - size_ - lo;
    handleRect->anchorMin[axis] = lo;
    handleRect->anchorMax[axis] = lo + size_;
    handleRect->anchorMin[1 - axis] = 0;
    handleRect->anchorMax[1 - axis] = 1;
    handleRect->sizeDelta = Vec2(0);
    handleRect->anchoredPosition = Vec2(0);
}

void Scrollbar::Update() {
    Selectable::Update();
    UpdateVisuals();
}

// Not limited to 0..1: a pointer beyond the track gives a fraction outside it, and SetValue clamps
// the result.
std::optional<float> Scrollbar::TrackFraction(Vec2 screen) const {
    const RectTransform* track = handleRect ? handleRect->parentRect() : gameObject().GetComponent<RectTransform>();
    if (!track) return std::nullopt;
    const auto local = track->ScreenToLocal(screen);
    if (!local) return std::nullopt;
    const UiRect& r = track->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float len = vertical ? r.height : r.width;
    if (len <= 0) return std::nullopt;
    const float t = vertical ? (local->y - r.y) / len : (local->x - r.x) / len;
    return reversed ? 1 - t : t;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    draggingHandle_ = false;
    if (!IsInteractable()) return;
    const auto t = TrackFraction(e.position);
    if (!t) return;
    const float lo = value_ * (1 - size_);
    if (*t >= lo && *t <= lo + size_) {
        draggingHandle_ = true;
        // Keeps the grabbed point under the pointer, so the handle does not jump when the drag
        // starts.
        dragOffset_ = *t - lo;
        return;
    }
    // A press on the track beside the handle pages towards the pointer.
    const float page = size_ < 1 ? size_ / (1 - size_) : 1.0f;
    SetValue(value_ + (*t < lo ? -page : page));
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    // A handle that fills the track has no travel, and the division below would be by zero.
    if (!draggingHandle_ || !IsInteractable() || size_ >= 1) return;
    const auto t = TrackFraction(e.position);
    if (t) SetValue((*t - dragOffset_) / (1 - size_));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.dragging = true; }

}  // namespace engine
