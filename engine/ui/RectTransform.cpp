#include "engine/ui/RectTransform.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

glm::mat3 Translate(Vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the third column holds the offset.
    m[2] = glm::vec3(t, 1);
    return m;
}
glm::mat3 Scale(Vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
glm::mat3 Rotate(float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c, s, 0);
    m[1] = glm::vec3(-s, c, 0);
    return m;
}
Vec2 Apply(const glm::mat3& m, Vec2 p) { return Vec2(m * glm::vec3(p, 1)); }

// A third number (a depth the layout has no use for) may follow, so a 3-D position pasted
// from a scene still reads; it must be a number all the same.
bool Vec2Prop(Props& p, const char* key, Vec2& out) {
    const nlohmann::json* raw = p.Raw(key);
    if (!raw) return true;
    Vec2 v;
    float depth = 0;
    const bool ok = raw->is_array() && (raw->size() == 2 || raw->size() == 3) && Props::FiniteFloat((*raw)[0], v.x) &&
                    Props::FiniteFloat((*raw)[1], v.y) && (raw->size() == 2 || Props::FiniteFloat((*raw)[2], depth));
    if (!ok) return p.Fail(key, "an array of 2 or 3 numbers");
    out = v;
    return true;
}

}  // namespace

void RectTransform::Configure(Props& p) {
    Vec2Prop(p, "anchorMin", anchorMin);
    Vec2Prop(p, "anchorMax", anchorMax);
    Vec2Prop(p, "pivot", pivot);
    Vec2Prop(p, "anchoredPosition", anchoredPosition);
    Vec2Prop(p, "sizeDelta", sizeDelta);
}

// Reports the upright box around the four corners, which for a rotated element is larger than the
// element itself.
void RectTransform::DumpState(nlohmann::json& out) const {
    const auto c = GetScreenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    out["screenRect"] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
    pivot = Vec2(0.5f);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? (a == 0 ? parent->rect().width : parent->rect().height) : 0.0f;
    sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* r = t->gameObject().GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

void RectTransform::Layout(const UiRect& parent, const glm::mat3& parentToScreen) {
    // The result depends on nothing but these inputs (the transform's stamp moves with its
    // scale and rotation), so an element whose inputs and parent are unchanged keeps its
    // rectangle and matrix: on most frames that is every element.
    const LayoutInputs in{anchorMin,       anchorMax, pivot,          anchoredPosition,         sizeDelta,
                          transitionScale, parent,    parentToScreen, transform().changeStamp()};
    if (laidOut_ && in == lastInputs_) return;
    laidOut_ = true;
    lastInputs_ = in;
    const Vec2 aMin = parent.min() + anchorMin * Vec2(parent.width, parent.height);
    const Vec2 aMax = parent.min() + anchorMax * Vec2(parent.width, parent.height);
    const Vec2 size = (aMax - aMin) + sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    rect_ = UiRect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    const Vec3 s = transform().localScale();
    // Nearly every element is unrotated; the Euler conversion is a noticeable part of a layout.
    const Quat q = transform().localRotation();
    const float rotZ = (q.x == 0 && q.y == 0 && q.z == 0) ? 0.0f : transform().localEulerAngles().z;
    toScreen_ = parentToScreen * Translate(pivotPos) * Rotate(rotZ) * Scale(Vec2(s.x, s.y) * transitionScale);
}

void RectTransform::LayoutAsRoot(Vec2 screen, float scale) {
    laidOut_ = false;  // the next Layout under a parent starts afresh
    const float s = scale > 1e-6f ? scale : 1.0f;
    const Vec2 size = screen / s;
    rect_ = UiRect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    toScreen_ = Translate(screen * 0.5f) * Scale(Vec2(s));
}

std::array<Vec2, 4> RectTransform::GetScreenCorners() const {
    Settle();
    return {Apply(toScreen_, rect_.min()), Apply(toScreen_, Vec2(rect_.x + rect_.width, rect_.y)),
            Apply(toScreen_, rect_.max()), Apply(toScreen_, Vec2(rect_.x, rect_.y + rect_.height))};
}

Vec2 RectTransform::ScreenCenter() const {
    Settle();
    return Apply(toScreen_, rect_.center());
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    Settle();
    if (std::fabs(glm::determinant(toScreen_)) < 1e-12f) return std::nullopt;
    return Apply(glm::inverse(toScreen_), screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    auto local = ScreenToLocal(screen);
    return local && rect_.Contains(*local);
}

float RectTransform::pixelsPerUnit() const {
    Settle();
    return glm::length(glm::vec2(toScreen_[0]));
}

void RectTransform::Settle() const {
    if (UISystem* ui = world().GetSystem<UISystem>()) ui->EnsureLayout();
}

}  // namespace engine
