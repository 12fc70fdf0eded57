// A pulsing scale for buttons and badges: after a start delay the element scales to
// toScale and back (a ping-pong of `loops` plays), rests for `interval`, and pulses
// again until stopped. Disabling stops it; enabling again restarts it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Tween.h"

namespace engine {
class RectTransform;
}

namespace game {

class AnimeRectScalingUpDown : public engine::Component {
public:
    engine::RectTransform* rectTarget = nullptr;  ///< the element that pulses; not owned
    engine::Vec3 toScale{1.1f, 1.1f, 1.1f};       ///< scale at the far end of a pulse
    float duringTime = 0.3f;                      ///< seconds of one leg
    float startDelay = 0.0f;                      ///< seconds before the first pulse of a (re)start
    float interval = 1.0f;                        ///< seconds between pulse series
    int loops = 2;                                ///< plays of one ping-pong series
    engine::TweenHandle idTween;                  ///< the running tween or delayed call
    engine::Vec3 initScale{0, 0, 0};              ///< the element's scale at start
    bool isStarted = false;                       ///< has started once

    /// Restarts the pulsing from the initial scale, now or after startDelay.
    void StartAnime(bool noDelay);
    /// Stops the pulsing; optionally puts the initial scale back.
    void StopAnime(bool isResetScale);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasScale() const;
    void DoAnime();
};

}  // namespace game
