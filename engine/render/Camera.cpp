#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::Configure(Props& p) {
    p.Float("fieldOfView", fieldOfView);
    p.Float("near", nearClipPlane);
    p.Float("far", farClipPlane);
    p.Float("depth", depth);
    p.Vec4("background", backgroundColor);
    std::string clear;
    // A missing entry leaves clearFlags as it was, while an unknown word selects the skybox.
    if (p.String("clear", clear)) {
        if (clear == "solid")
            clearFlags = CameraClearFlags::SolidColor;
        else if (clear == "depth")
            clearFlags = CameraClearFlags::Depth;
        else if (clear == "nothing")
            clearFlags = CameraClearFlags::Nothing;
        else
            clearFlags = CameraClearFlags::Skybox;
    }
}

Vec2 Camera::screenSize() const {
    if (auto* rs = world().GetSystem<RenderSystem>()) return Vec2(rs->screenWidth(), rs->screenHeight());
    return Vec2(540, 960);
}

PixelRect Camera::pixelRect() const {
    const Vec2 s = screenSize();
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return PixelRect{static_cast<int>(std::lround(x0 * s.x)), static_cast<int>(std::lround(y0 * s.y)),
                     static_cast<int>(std::lround((x1 - x0) * s.x)), static_cast<int>(std::lround((y1 - y0) * s.y))};
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    // A rectangle without area falls back to a square, which keeps the projection from dividing by
    // zero.
    return r.height > 0 && r.width > 0 ? static_cast<float>(r.width) / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    // The camera's pose without its scale: a scaled camera object must not stretch the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // These limits keep the matrix finite: far is held slightly beyond near, so near 0.3 with far
    // 0.1 uses 0.3003.
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n * 1.001f, farClipPlane);
    // Left-handed with depth from -1 to 1, matching a camera that looks along +z and OpenGL's clip
    // range.
    return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 v = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 c = projectionMatrix() * v;
    // w is zero for a point in the plane of the camera itself, where no projection exists; the
    // centre is returned in place of a division by zero.
    if (std::fabs(c.w) < 1e-12f) return Vec3(0.5f, 0.5f, v.z);
    return Vec3(c.x / c.w * 0.5f + 0.5f, c.y / c.w * 0.5f + 0.5f, v.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    const PixelRect r = pixelRect();
    return Vec3(r.width ? (s.x - r.x) / r.width : 0.0f, r.height ? (s.y - r.y) / r.height : 0.0f, s.z);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    const PixelRect r = pixelRect();
    return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    const Vec3 vp = ScreenToViewportPoint(s);
    // Point on the view ray at camera-space depth z.
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // At 60 degrees t is about 0.577, so the top edge of the view at depth 10 lies about 5.77
    // units above the axis. Aspect widens x alone, because the field of view is vertical.
    const Vec3 local((vp.x * 2 - 1) * t * aspect() * vp.z, (vp.y * 2 - 1) * t * vp.z, vp.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 dirLocal((vp.x * 2 - 1) * t * aspect(), (vp.y * 2 - 1) * t, 1.0f);
    const Quat rot = transform().rotation();
    const Vec3 dir = glm::normalize(rot * dirLocal);
    // dirLocal has z = 1, so scaling it by the near distance lands exactly on the near plane. The
    // normalized dir would fall short of it away from the centre.
    return Ray{transform().position() + rot * (dirLocal * nearClipPlane), dir};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    const Vec3 vp = ScreenToViewportPoint(Vec3(s, 0));
    return ViewportPointToRay(Vec2(vp));
}

Camera* Camera::main(World& world) {
    for (GameObject* go : world.FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

// A world without a RenderSystem skips registration, so the camera still serves for conversions.
// OnDisable mirrors this to take the camera off the system's list again.
void Camera::OnEnable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Register(*this);
}

void Camera::OnDisable() {
    if (auto* rs = world().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine
