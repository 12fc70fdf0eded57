/*
 * Changes values over time along easing curves. Each tween lives in a reusable slot of tweens_,
 * and a handle names it by index and generation, so a handle to a finished tween no longer
 * resolves. The creation functions wrap a getter and a setter into two closures: capture reads the
 * start value when the tween first runs, apply writes the value for an eased fraction. Update
 * passes the scaled or unscaled time to Advance, which handles delay, start, loops and end; Finish
 * frees the slot and then runs the completion.
 */
#include "engine/core/Tween.h"

#include <cmath>
#include <memory>

#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness, shifted so that they meet at height 1. At t = 1 the last
// one gives 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

// The ends are answered before the switch so that every curve starts at exactly 0 and ends at
// exactly 1; the InExpo formula alone would give 2^-10 at t = 0. In between, the Back and Elastic
// curves leave the range 0 to 1.
float EvaluateEase(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The InOut curves join two halves at the midpoint: here both formulas give 0.5 at t =
            // 0.5.
            return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - std::pow(1 - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.0f) / 2;
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            // Dips below zero first: at t = 0.5 the result is about -0.088, so the value briefly
            // moves away from its goal.
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // The In form is the Out form turned around in both time and value.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// ---- handles and settings ------------------------------------------------------

bool TweenHandle::IsValid() const { return manager && manager->IsActive(*this); }

// Like the other setters, looks the tween up by handle on each call and does nothing once it has
// ended, so a chain may go on after that.
Tweener& Tweener::SetDelay(float s) {
    if (auto* t = m_->Get(h_)) t->delay = s > 0 ? s : 0;
    return *this;
}
Tweener& Tweener::SetEase(Ease e) {
    if (auto* t = m_->Get(h_)) t->ease = e;
    return *this;
}
Tweener& Tweener::SetLoops(int count, LoopType type) {
    if (auto* t = m_->Get(h_)) {
        // Any negative count becomes -1, endless, and 0 becomes 1, so for a finite tween loops - 1
        // is a valid index of the last cycle.
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        t->loopType = type;
    }
    return *this;
}
Tweener& Tweener::SetId(std::string id) {
    if (auto* t = m_->Get(h_)) t->id = std::move(id);
    return *this;
}
Tweener& Tweener::SetUpdate(bool unscaled) {
    if (auto* t = m_->Get(h_)) t->unscaled = unscaled;
    return *this;
}
Tweener& Tweener::OnComplete(std::function<void()> fn) {
    if (auto* t = m_->Get(h_)) t->onComplete = std::move(fn);
    return *this;
}

// ---- creation ------------------------------------------------------------------

TweenHandle TweenManager::Create(float seconds, const void* target, std::function<void()> capture,
                                 std::function<void(float)> apply) {
    uint32_t index;
    // The most recently freed slot is reused before the storage grows.
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tweens_.size());
        tweens_.emplace_back();
    }
    Tween& tw = tweens_[index];
    // The generation outlives the reset; otherwise a handle to the slot's earlier tween could
    // match the new one.
    const uint32_t gen = tw.generation;
    tw = Tween{};
    tw.generation = gen;
    tw.capture = std::move(capture);
    tw.apply = std::move(apply);
    tw.target = target;
    tw.duration = seconds > 0 ? seconds : 0;
    tw.createdPass = pass_;
    tw.live = true;
    return TweenHandle{index, gen, this};
}

namespace {
// Start and end values shared by the two closures of one tween.
template <class V>
struct Span {
    V from{};
    V to{};
};
template <class V>
std::pair<std::function<void()>, std::function<void(float)>> Lerper(std::function<V()> get, std::function<void(V)> set,
                                                                    V to) {
    // Shared ownership lets copies of the closures see the same start value, which capture writes
    // and apply reads.
    auto span = std::make_shared<Span<V>>();
    span->to = to;
    // The start is read when the tween begins to run, after its delay, not when it is created.
    auto capture = [span, get] { span->from = get(); };
    // With from 10 and to 20, e = 0.5 sets 15; an e above 1 overshoots past 20.
    auto apply = [span, set](float e) { set(span->from + (span->to - span->from) * e); };
    return {capture, apply};
}
}  // namespace

Tweener TweenManager::Move(Transform& t, Vec3 to, float seconds) {
    // The closures hold t by reference, so it must outlive the tween. Passing &t as the target
    // lets KillTarget(&t) end the tween before the transform goes away.
    return Vector3([&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); }, to, seconds, &t);
}

Tweener TweenManager::LocalMove(Transform& t, Vec3 to, float seconds) {
    return Vector3([&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }, to, seconds, &t);
}

Tweener TweenManager::Scale(Transform& t, Vec3 to, float seconds) {
    return Vector3([&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }, to, seconds, &t);
}

Tweener TweenManager::LocalRotate(Transform& t, Vec3 to, float seconds) {
    // Each Euler angle is interpolated as a plain number, with the start in [0, 360). Going from
    // 350 to 10 therefore turns back through 180, not over 360.
    return Vector3([&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.SetLocalEulerAngles(v); }, to, seconds, &t);
}

Tweener TweenManager::Float(std::function<float()> get, std::function<void(float)> set, float to, float seconds,
                            const void* target) {
    auto [capture, apply] = Lerper<float>(std::move(get), std::move(set), to);
    return Tweener(*this, Create(seconds, target, capture, apply));
}

Tweener TweenManager::Vector3(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float seconds,
                              const void* target) {
    auto [capture, apply] = Lerper<Vec3>(std::move(get), std::move(set), to);
    return Tweener(*this, Create(seconds, target, capture, apply));
}

Tweener TweenManager::Color(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to, float seconds,
                            const void* target) {
    auto [capture, apply] = Lerper<Vec4>(std::move(get), std::move(set), to);
    return Tweener(*this, Create(seconds, target, capture, apply));
}

Tweener TweenManager::Alpha(std::function<Vec4()> get, std::function<void(Vec4)> set, float to, float seconds,
                            const void* target) {
    auto from = std::make_shared<float>(0.0f);
    auto capture = [from, get] { *from = get().a; };
    auto apply = [from, get, set, to](float e) {
        // Reads the colour afresh on each step and replaces only alpha, so changes made to the
        // other channels meanwhile are kept.
        Vec4 c = get();
        c.a = *from + (to - *from) * e;
        set(c);
    };
    return Tweener(*this, Create(seconds, target, capture, apply));
}

Tweener TweenManager::DelayedCall(float seconds, std::function<void()> fn, const void* target) {
    // With no closures, Advance only counts the time, and the function runs as the tween's
    // completion. Killing without complete drops the call.
    Tweener t(*this, Create(seconds, target, nullptr, nullptr));
    t.SetEase(Ease::Linear).OnComplete(std::move(fn));
    return t;
}

// ---- control -------------------------------------------------------------------

TweenManager::Tween* TweenManager::Get(TweenHandle h) {
    // A handle resolves only in the manager that made it, while its slot is live and the
    // generation still matches.
    if (h.manager != this || h.index >= tweens_.size()) return nullptr;
    Tween& t = tweens_[h.index];
    return (t.live && t.generation == h.generation) ? &t : nullptr;
}

bool TweenManager::IsActive(TweenHandle h) const { return const_cast<TweenManager*>(this)->Get(h) != nullptr; }

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& t : tweens_) n += t.live ? 1 : 0;
    return n;
}

void TweenManager::ApplyAt(Tween& tw, int cycle, float t) {
    if (!tw.apply) return;
    // Odd Yoyo cycles mirror t before easing, so the way back retraces the same curve: t = 0.25 is
    // evaluated at 0.75.
    const bool backwards = tw.loopType == LoopType::Yoyo && (cycle % 2) == 1;
    tw.apply(EvaluateEase(tw.ease, backwards ? 1 - t : t));
}

void TweenManager::Finish(uint32_t index, bool runCompletion) {
    Tween& tw = tweens_[index];
    if (!tw.live) return;
    // Moved out first because the slot is cleared and may be taken by a new tween during done();
    // tw must not be used after that call.
    std::function<void()> done = runCompletion ? std::move(tw.onComplete) : nullptr;
    tw.live = false;
    tw.capture = nullptr;
    tw.apply = nullptr;
    tw.onComplete = nullptr;
    // Makes all existing handles to this slot stale. Zero is skipped on wrap-around.
    if (++tw.generation == 0) tw.generation = 1;
    free_.push_back(index);
    // The slot is free before the completion runs, so it may start new tweens safely.
    if (done) done();
}

void TweenManager::Kill(TweenHandle h, bool complete) {
    Tween* tw = Get(h);
    if (!tw) return;
    if (complete) {
        // A tween killed during its delay has not read its start yet, and a Yoyo tween may have to
        // end there.
        if (!tw->started && tw->capture) tw->capture();
        // Completing lands where the last cycle would end: 2 Yoyo loops give cycle 1, which ends
        // at the start value. An endless tween is treated as ending its first cycle.
        const int last = tw->loops < 0 ? 0 : tw->loops - 1;
        ApplyAt(*tw, last, 1.0f);
    }
    Finish(h.index, complete);
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int n = 0;
    // Goes by index and rereads the size each round, because a completion run by Kill may add
    // tweens.
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].live && tweens_[i].id == id) {
            Kill(TweenHandle{i, tweens_[i].generation, this}, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Null means no target, so it must not match the tweens created without one.
    if (!target) return 0;
    int n = 0;
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].live && tweens_[i].target == target) {
            Kill(TweenHandle{i, tweens_[i].generation, this}, complete);
            ++n;
        }
    }
    return n;
}

void TweenManager::KillAll() {
    // No completions run. Finish ignores slots that are not live, so none enters the free list
    // twice.
    for (uint32_t i = 0; i < tweens_.size(); ++i) Finish(i, false);
}

// ---- update --------------------------------------------------------------------

void TweenManager::Advance(uint32_t index, float dt) {
    Tween* tw = &tweens_[index];
    if (tw->delay > 0) {
        tw->delay -= dt;
        if (tw->delay > 0) return;
        // Time left over from the delay goes to the tween: a delay of 0.1 and a step of 0.25 leave
        // 0.15 to play.
        dt = -tw->delay;
        tw->delay = 0;
    }
    if (!tw->started) {
        tw->started = true;
        if (tw->capture) tw->capture();
        tw = &tweens_[index];  // the getter may have created tweens
    }
    tw->elapsed += dt;
    const float d = tw->duration;
    // Zero length jumps straight to the end state and avoids dividing by d below. An endless tween
    // of this kind stays live and is applied again on later updates.
    if (d <= 0) {
        tw->completedLoops = tw->loops < 0 ? 0 : tw->loops - 1;
        ApplyAt(*tw, tw->completedLoops, 1.0f);
        if (tw->loops >= 0) Finish(index, true);
        return;
    }
    // One long step may cover several cycles, but the last cycle is never consumed here. With d =
    // 1, 3 loops and elapsed 2.5, it stops at cycle 2 with 0.5 left; from 3.5 it stops with 1.5,
    // which ends the tween below.
    while (tw->elapsed >= d && (tw->loops < 0 || tw->completedLoops < tw->loops - 1)) {
        tw->elapsed -= d;
        ++tw->completedLoops;
    }
    if (tw->loops >= 0 && tw->completedLoops >= tw->loops - 1 && tw->elapsed >= d) {
        // The exact end value is written before the completion runs, so the completion sees the
        // finished state.
        ApplyAt(*tw, tw->completedLoops, 1.0f);
        Finish(index, true);
        return;
    }
    ApplyAt(*tw, tw->completedLoops, tw->elapsed / d);
}

void TweenManager::Update(float scaledSeconds, float unscaledSeconds) {
    const uint64_t pass = ++pass_;
    for (uint32_t i = 0; i < tweens_.size(); ++i) {
        const Tween& tw = tweens_[i];
        // Tweens created while this pass runs carry its number and wait for the next Update, even
        // if they land in a slot not visited yet.
        if (!tw.live || tw.createdPass >= pass) continue;
        const float dt = tw.unscaled ? unscaledSeconds : scaledSeconds;
        // A tween that has not started is let through even at zero time, so while the clock is
        // frozen one without delay still reads its start, and one of zero length completes.
        if (dt <= 0 && tw.started) continue;
        Advance(i, dt);
    }
}

}  // namespace engine
