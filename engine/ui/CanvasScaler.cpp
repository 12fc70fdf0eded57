/*
 * Computes how many screen pixels one canvas unit covers, from a fixed factor or from the screen's
 * size against a reference.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::Configure(Props& p) {
    p.Vec2("referenceResolution", referenceResolution);
    p.Float("match", matchWidthOrHeight);
    bool constant = false;
    // False leaves the mode as it was.
    if (p.Bool("constantPixelSize", constant) && constant) uiScaleMode = ScaleMode::ConstantPixelSize;
    p.Float("scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(1e-4f, scaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a reference of 1080 x 1920, a 2160 x 1920 screen has logs 1 and 0: match 0 gives 2,
    // match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

}  // namespace engine
