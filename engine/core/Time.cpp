/*
 * Turns each frame's real duration into scaled, clamped time and a whole number of physics ticks,
 * carrying the remainder in integer nanoseconds.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::SetFixedDeltaTime(double seconds) { fixedStepMicros_ = std::max<int64_t>(100, std::llround(seconds * 1e6)); }

int Time::BeginFrame(double unscaledSeconds) {
    ++frameCount_;
    unscaledSeconds = std::max(0.0, unscaledSeconds);
    unscaledDeltaTime_ = unscaledSeconds;
    unscaledTime_ += unscaledSeconds;
    deltaTime_ = std::min(unscaledSeconds * timeScale_, maximumDeltaTime_);
    time_ += deltaTime_;

    accumulatorNanos_ += std::llround(deltaTime_ * 1e9);
    const int64_t stepNanos = fixedStepMicros_ * 1000;
    int64_t ticks = accumulatorNanos_ / stepNanos;
    // With a 20 ms step, a 50 ms frame gives 2 ticks and carries 10 ms; subtracting before the cap
    // discards ticks above it.
    accumulatorNanos_ -= ticks * stepNanos;
    if (ticks > maxStepsPerFrame_) ticks = maxStepsPerFrame_;  // the rest of the backlog is dropped
    return static_cast<int>(ticks);
}

}  // namespace engine
