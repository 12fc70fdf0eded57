// The numbers the screen-fitting components share. Layouts are made for 9:16
// portrait; a screen is tall when width / height is below 0.5625. For an element,
// the nearest CanvasScaler at or above it gives the reference resolution; on a tall
// screen matched by width, extraHeight is the canvas height beyond the reference.
#pragma once

#include <optional>

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
}

namespace game {

class DeviceInfo;

struct ScreenFit {
    static constexpr float kReferenceAspect = 0.5625f;  ///< 9:16

    float screenW = 0, screenH = 0;  ///< pixels
    engine::Vec2 reference{0, 0};    ///< canvas units
    float extraHeight = 0;           ///< canvas units; negative on wide screens
    float safeBottom = 0;            ///< pixels from the bottom of the screen to the safe area
    float safeHeight = 0;            ///< pixels

    /// True when width / height is below 9:16.
    static bool IsTall(float w, float h) { return h > 0 && w / h < kReferenceAspect; }
    bool tall() const { return IsTall(screenW, screenH); }
    /// Half the width, in canvas units, of a canvas of `reference` that CanvasScreenAutoFix fits
    /// to a w x h screen (matched by width when tall, by height otherwise).
    static float CanvasHalfWidth(float w, float h, engine::Vec2 reference) {
        return 0.5f * (h <= 0 || IsTall(w, h) ? reference.x : reference.y * w / h);
    }
    /// The fit for an element; nullopt when no CanvasScaler is at or above it.
    static std::optional<ScreenFit> For(const engine::GameObject& element, const DeviceInfo& device);
};

}  // namespace game
