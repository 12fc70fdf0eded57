// Tweens and delayed calls of one World: a value moves from where it is when the
// tween starts (after its delay) to a target over a duration, shaped by an ease,
// optionally looping (restart or yoyo). Scaled tweens stand still while the time
// scale is 0; unscaled ones run on. Tweens on an object's transform or components
// are killed when the object is destroyed, so none ever writes to freed memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class Transform;
class TweenManager;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eased progress for t in [0, 1]; 0 and 1 map to 0 and 1 (Back and Elastic overshoot between).
float EvaluateEase(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

/// A tween as a small value; IsValid() is false once it has completed or been killed.
struct TweenHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    const TweenManager* manager = nullptr;
    bool IsValid() const;
};

/// Fluent settings of a tween just created: `tweens.Move(t, p, 1).SetEase(Ease::OutQuad).SetDelay(0.5f)`.
class Tweener {
public:
    Tweener(TweenManager& m, TweenHandle h) : m_(&m), h_(h) {}
    Tweener& SetDelay(float seconds);
    Tweener& SetEase(Ease e);
    /// `count` plays in all (-1: forever).
    Tweener& SetLoops(int count, LoopType type = LoopType::Restart);
    Tweener& SetId(std::string id);
    /// Runs on unscaled time when true.
    Tweener& SetUpdate(bool unscaled);
    Tweener& OnComplete(std::function<void()> fn);
    TweenHandle handle() const { return h_; }
    operator TweenHandle() const { return h_; }

private:
    TweenManager* m_;
    TweenHandle h_;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    Tweener Move(Transform& t, Vec3 to, float seconds);
    Tweener LocalMove(Transform& t, Vec3 to, float seconds);
    Tweener Scale(Transform& t, Vec3 to, float seconds);
    Tweener LocalRotate(Transform& t, Vec3 toEulerDegrees, float seconds);
    /// A float through a getter and a setter; `target` names what it belongs to for KillTarget.
    Tweener Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                  const void* target = nullptr);
    Tweener Vector3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float seconds,
                    const void* target = nullptr);
    /// Colours as RGBA; Alpha moves only the fourth channel.
    Tweener Color(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to, float seconds,
                  const void* target = nullptr);
    Tweener Alpha(std::function<Vec4()> get, std::function<void(Vec4)> set, float to, float seconds,
                  const void* target = nullptr);
    /// Calls `fn` once after `seconds`.
    Tweener DelayedCall(float seconds, std::function<void()> fn, const void* target = nullptr);

    /// Stops a tween; with `complete` it first jumps to its end value and runs its completion.
    void Kill(TweenHandle h, bool complete = false);
    /// Kills every tween with this id; returns how many.
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    void KillAll();
    bool IsActive(TweenHandle h) const;
    int ActiveCount() const;

    /// Advances every tween; called once per frame by the World.
    void Update(float scaledSeconds, float unscaledSeconds);

private:
    friend class Tweener;
    struct Tween {
        std::function<void()> capture;     // reads the start value when the tween starts
        std::function<void(float)> apply;  // writes the value at an eased progress
        std::function<void()> onComplete;
        std::string id;
        const void* target = nullptr;
        float duration = 0;
        float delay = 0;
        float elapsed = 0;
        int loops = 1;
        int completedLoops = 0;
        uint64_t createdPass = 0;
        uint32_t generation = 1;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool started = false;
        bool live = false;
    };

    TweenHandle Create(float seconds, const void* target, std::function<void()> capture,
                       std::function<void(float)> apply);
    Tween* Get(TweenHandle h);
    void ApplyAt(Tween& tw, int cycle, float t);
    void Finish(uint32_t index, bool runCompletion);
    void Advance(uint32_t index, float dt);

    std::vector<Tween> tweens_;
    std::vector<uint32_t> free_;
    uint64_t pass_ = 0;
};

}  // namespace engine
