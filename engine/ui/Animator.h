// A small animator for UI: named clips move rectangle position, scale, rotation
// and canvas-group alpha along keyframes; triggers and bool parameters start
// clips. When a clip reaches its end it holds the last values and reports its
// end once (onClipEnd, and the clip's own onEnd). Runs on scaled time unless
// told otherwise, so a paused game pauses its animations.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/ui/UIEvent.h"

namespace engine {

enum class AnimatedProperty { PositionX, PositionY, ScaleX, ScaleY, Scale, RotationZ, GroupAlpha };

struct Keyframe {
    float time;  ///< seconds from the clip's start
    float value;
};

struct AnimationTrack {
    std::string path;  ///< child path from the animator's object; empty: the object itself
    AnimatedProperty property = AnimatedProperty::Scale;
    std::vector<Keyframe> keys;  ///< in increasing time
    Ease ease = Ease::Linear;    ///< shape of every segment between two keys
};

struct AnimationClip {
    std::string name;
    std::vector<AnimationTrack> tracks;
    bool loop = false;
    std::function<void()> onEnd;  ///< called once when a non-looping play reaches the end
    /// Last key time over all tracks.
    float length() const;
};

class Animator : public Component {
public:
    bool useUnscaledTime = false;
    /// Reports the name of every clip that reaches its end.
    UIEvent<const std::string&> onClipEnd;

    void AddClip(AnimationClip clip);
    /// SetTrigger(trigger) plays `clip`.
    void AddTrigger(std::string trigger, std::string clip);
    /// SetBool(param, true) plays `clipWhenTrue`, false plays `clipWhenFalse` (either may be
    /// empty).
    void AddBool(std::string param, std::string clipWhenTrue, std::string clipWhenFalse);

    /// Plays the clip bound to the trigger; false (and a log line) when none is.
    bool SetTrigger(const std::string& trigger);
    /// Changes a bool parameter; a change plays its clip.
    void SetBool(const std::string& param, bool value);
    bool GetBool(const std::string& param) const;
    /// Starts a clip from its beginning; false for an unknown name.
    bool Play(const std::string& clip);
    /// Jumps the current clip to its end values (without reporting its end).
    void Finish();

    /// The clip playing or last played; whether it is still running.
    const std::string& currentClip() const { return current_; }
    bool isPlaying() const { return playing_; }
    /// Seconds into the current clip.
    float time() const { return time_; }

protected:
    void Update() override;

private:
    void Apply(const AnimationClip& clip, float t);

    std::map<std::string, AnimationClip> clips_;
    std::map<std::string, std::string> triggers_;
    struct BoolBinding {
        std::string onTrue, onFalse;
        bool value = false;
        bool set = false;  // SetBool has been called at least once
    };
    std::map<std::string, BoolBinding> bools_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
