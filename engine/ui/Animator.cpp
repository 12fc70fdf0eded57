/*
 * Plays one keyframed clip at a time on the animator's object and its children. Triggers and bool
 * parameters only choose a clip name and pass it to Play, which resets the time and shows the
 * first frame. Update then advances the time and hands it to Apply, which samples each track and
 * writes the value into the target's components. The current clip is kept by name and looked up
 * again on each use.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float AnimationClip::length() const {
    float len = 0;
    for (const AnimationTrack& t : tracks) {
        // Only the last key is read, which is why keys must be in increasing time. A clip without
        // keys has length 0.
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    }
    return len;
}

namespace {

// Holds the first value before the first key and the last value after the last one. In between it
// eases within one segment: linear keys (0 s, 10) and (2 s, 20) at 0.5 s give f = 0.25 and the
// value 12.5.
float Sample(const AnimationTrack& track, float t) {
    const auto& k = track.keys;
    if (k.empty()) return 0;
    if (t <= k.front().time) return k.front().value;
    if (t >= k.back().time) return k.back().value;
    for (size_t i = 1; i < k.size(); ++i) {
        if (t <= k[i].time) {
            const float span = k[i].time - k[i - 1].time;
            const float f = span > 0 ? (t - k[i - 1].time) / span : 1.0f;
            return k[i - 1].value + (k[i].value - k[i - 1].value) * EvaluateEase(track.ease, f);
        }
    }
    return k.back().value;
}

}  // namespace

void Animator::AddClip(AnimationClip clip) {
    std::string name = clip.name;
    // A clip with a known name replaces the old one; if that one is playing, the new clip carries
    // on from the same time.
    clips_[name] = std::move(clip);
}

void Animator::AddTrigger(std::string trigger, std::string clip) { triggers_[std::move(trigger)] = std::move(clip); }

void Animator::AddBool(std::string param, std::string onTrue, std::string onFalse) {
    // Adding a parameter again resets it to never set, so its next SetBool counts as a change.
    bools_[std::move(param)] = BoolBinding{std::move(onTrue), std::move(onFalse), false, false};
}

bool Animator::Play(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it == clips_.end()) {
        Log::Line("ui", gameObject().name(), ": animator has no clip '", clip, "'");
        return false;
    }
    // An unknown name returns above, leaving the running clip untouched.
    current_ = clip;
    time_ = 0;
    playing_ = true;
    // Shows the starting pose at once instead of leaving the old one until the next Update.
    Apply(it->second, 0);
    return true;
}

bool Animator::SetTrigger(const std::string& trigger) {
    auto it = triggers_.find(trigger);
    if (it == triggers_.end()) {
        Log::Line("ui", gameObject().name(), ": animator has no trigger '", trigger, "'");
        return false;
    }
    return Play(it->second);
}

void Animator::SetBool(const std::string& param, bool value) {
    // An unknown parameter is created here without clips: it plays nothing, but GetBool returns
    // its value afterwards.
    BoolBinding& b = bools_[param];
    // Setting a parameter to the value it has starts nothing; the first setting always plays.
    const bool changed = !b.set || b.value != value;
    b.value = value;
    b.set = true;
    const std::string& clip = value ? b.onTrue : b.onFalse;
    if (changed && !clip.empty()) Play(clip);
}

bool Animator::GetBool(const std::string& param) const {
    auto it = bools_.find(param);
    return it != bools_.end() && it->second.value;
}

void Animator::Finish() {
    auto it = clips_.find(current_);
    if (it == clips_.end()) return;
    time_ = it->second.length();
    Apply(it->second, time_);
    // With this off, Update returns early and never reports the end. A looping clip stops too.
    playing_ = false;
}

void Animator::Apply(const AnimationClip& clip, float t) {
    for (const AnimationTrack& track : clip.tracks) {
        // Targets are looked up on each call, so children may come and go during a clip; a missing
        // one skips just its track.
        Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
        if (!target) continue;
        GameObject& go = target->gameObject();
        const float v = Sample(track, t);
        switch (track.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
                if (auto* rt = go.GetComponent<RectTransform>())
                    rt->anchoredPosition[track.property == AnimatedProperty::PositionX ? 0 : 1] = v;
                break;
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::Scale: {
                Vec3 s = target->localScale();
                // Scale passes both tests and sets x and y; the single-axis properties pass one.
                // The z scale is kept.
                if (track.property != AnimatedProperty::ScaleY) s.x = v;
                if (track.property != AnimatedProperty::ScaleX) s.y = v;
                target->SetLocalScale(s);
                break;
            }
            case AnimatedProperty::RotationZ: {
                Vec3 e = target->localEulerAngles();
                e.z = v;
                target->SetLocalEulerAngles(e);
                break;
            }
            case AnimatedProperty::GroupAlpha:
                if (auto* g = go.GetComponent<CanvasGroup>()) g->alpha = std::clamp(v, 0.0f, 1.0f);
                break;
        }
    }
}

void Animator::Update() {
    if (!playing_) return;
    auto it = clips_.find(current_);
    if (it == clips_.end()) {
        playing_ = false;
        return;
    }
    const AnimationClip& clip = it->second;
    const double dt = useUnscaledTime ? world().time().unscaledDeltaTime() : world().time().deltaTime();
    time_ += static_cast<float>(dt);
    const float len = clip.length();
    // Overshoot carries over: 2.3 s into a 2 s loop continues at 0.3 s. A loop of length 0 would
    // make fmod divide by zero, so it goes on below and ends like a clip that does not loop.
    if (clip.loop && len > 0) {
        time_ = std::fmod(time_, len);
        Apply(clip, time_);
        return;
    }
    if (time_ < len) {
        Apply(clip, time_);
        return;
    }
    time_ = len;
    Apply(clip, len);
    // Cleared before the handlers run, so a Play made by one of them is not cancelled here.
    playing_ = false;
    // The end handlers may start another clip; they see this one as finished.
    const std::string ended = current_;
    if (clip.onEnd) {
        // Called through a copy, because the handler may replace this very clip with AddClip and
        // so destroy the stored function.
        auto fn = clip.onEnd;
        fn();
    }
    onClipEnd.Invoke(ended);
}

}  // namespace engine
