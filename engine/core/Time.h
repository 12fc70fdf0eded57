// Frame and fixed-step clocks of one World. The fixed step is kept as an integer
// number of microseconds (the game's 0.006 s is not 1/n of a second) and the
// accumulator counts nanoseconds, so the number of physics ticks in a run depends
// only on the sequence of frame times, never on floating-point drift.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    /// Seconds of the current frame, scaled and clamped; the fixed step while inside FixedUpdate.
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    /// Seconds of the current frame, ignoring timeScale.
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds since the start of the run (fixedTime inside FixedUpdate).
    double time() const { return inFixedStep_ ? fixedTime() : time_; }
    /// Unscaled seconds since the start of the run.
    double unscaledTime() const { return unscaledTime_; }
    /// Scaled seconds of simulated physics: ticks * fixed step.
    double fixedTime() const { return static_cast<double>(fixedTicks_) * fixedDeltaTime(); }
    double timeScale() const { return timeScale_; }
    /// 0 freezes physics, scaled waits and tweens; negative values are taken as 0.
    void SetTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }

    double fixedDeltaTime() const { return static_cast<double>(fixedStepMicros_) * 1e-6; }
    int64_t fixedStepMicros() const { return fixedStepMicros_; }
    /// Sets the physics step, rounded to whole microseconds (at least 100 µs).
    void SetFixedDeltaTime(double seconds);
    /// Longest scaled frame time taken into account; longer frames are clamped so that
    /// a stall cannot demand an unbounded burst of physics ticks.
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(double s) { maximumDeltaTime_ = s > 0 ? s : maximumDeltaTime_; }
    /// Hard cap on physics ticks per frame; leftover time beyond it is dropped.
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void SetMaxStepsPerFrame(int n) { maxStepsPerFrame_ = n > 0 ? n : 1; }

    /// Frames begun so far: 1 during the first frame, and between frames the number of the last one.
    int64_t frameCount() const { return frameCount_; }
    int64_t fixedTicks() const { return fixedTicks_; }
    /// Frames per second the window loop paces to (-1: as fast as possible).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }

private:
    friend class World;
    /// Starts a frame of the given real duration; returns the number of physics ticks it owes.
    int BeginFrame(double unscaledSeconds);
    void BeginFixedStep() { inFixedStep_ = true; }
    void EndFixedStep() {
        inFixedStep_ = false;
        ++fixedTicks_;
    }

    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double timeScale_ = 1;
    double maximumDeltaTime_ = 1.0 / 3.0;
    int64_t fixedStepMicros_ = 20000;
    int64_t accumulatorNanos_ = 0;
    int maxStepsPerFrame_ = 60;
    int64_t frameCount_ = 0;
    int64_t fixedTicks_ = 0;
    int targetFrameRate_ = 60;
    bool inFixedStep_ = false;
};

}  // namespace engine
