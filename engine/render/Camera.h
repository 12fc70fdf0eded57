// A perspective camera on a GameObject: it looks along its transform's +z with
// +y up and +x to the right of the screen. Screen points are in pixels from the
// bottom left of the screen; the third coordinate of a screen or viewport point
// is the distance in world units in front of the camera. Conversions work
// headless too: the screen size then comes from the RenderSystem's settings.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Props.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    /// Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0.0f;
    /// Part of the screen drawn into, as fractions (x, y, width, height) from the bottom left.
    Vec4 rect{0, 0, 1, 1};
    /// Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = 0xffffffffu;

    /// Reads "fieldOfView", "near", "far", "depth", "clear" ("skybox", "solid", "depth",
    /// "nothing"), "background".
    void Configure(Props& p);

    /// Screen size in pixels that this camera's rect refers to.
    Vec2 screenSize() const;
    /// The camera's rectangle on the screen in pixels.
    PixelRect pixelRect() const;
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    /// (x, y) pixels, z distance in front: the world point there.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// Ray from the near plane through a screen pixel position.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main(World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
