/*
 * Assembles open and close clips from three small track builders and binds each pair to a bool
 * parameter on an animator, the open clip for true and the close clip for false. A dialog either
 * uses one animator for scale and fade together, or splits them between a fading backdrop and a
 * scaling frame.
 */
#include "game/shell/DialogAnimations.h"

namespace game {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationTrack;
using engine::Ease;

constexpr float kO = DialogAnimations::kOpenSeconds;
constexpr float kC = DialogAnimations::kCloseSeconds;

// Up past full size by 6 % at 70 % of the time, then settle: reads as a springy pop
// without the wobble of an elastic ease.
AnimationTrack ScaleOpen() {
    // With 0.25 s in all, the peak of 1.06 comes at 0.175 s and full size at 0.25 s.
    return {"", AnimatedProperty::Scale, {{0, 0.6f}, {kO * 0.7f, 1.06f}, {kO, 1.0f}}, Ease::OutQuad};
}
AnimationTrack ScaleClose() {
    return {"", AnimatedProperty::Scale, {{0, 1.0f}, {kC * 0.3f, 1.04f}, {kC, 0.7f}}, Ease::InQuad};
}
AnimationTrack Fade(float from, float to, float seconds) {
    return {"", AnimatedProperty::GroupAlpha, {{0, from}, {seconds, to}}, Ease::OutQuad};
}

}  // namespace

void DialogAnimations::AddFlagOpen(engine::Animator& a, std::function<void()> onClosed) {
    // The fade ends at 0.15 s, before the scale peaks, so the overshoot is seen at full opacity.
    a.AddClip(AnimationClip{"DialogOpen", {ScaleOpen(), Fade(0, 1, kO * 0.6f)}, false, {}});
    a.AddClip(AnimationClip{"DialogClose", {ScaleClose(), Fade(1, 0, kC)}, false, std::move(onClosed)});
    a.AddBool("flagOpen", "DialogOpen", "DialogClose");
}

void DialogAnimations::AddFadeIn(engine::Animator& a, std::function<void()> onFadedOut) {
    a.AddClip(AnimationClip{"FadeIn", {Fade(0, 1, kO)}, false, {}});
    a.AddClip(AnimationClip{"FadeOut", {Fade(1, 0, kC)}, false, std::move(onFadedOut)});
    a.AddBool("FadeIn", "FadeIn", "FadeOut");
}

void DialogAnimations::AddScaleUp(engine::Animator& a) {
    // Neither scale clip has an end callback; in the split form only the fade reports that closing
    // has finished.
    a.AddClip(AnimationClip{"ScaleUp", {ScaleOpen()}, false, {}});
    a.AddClip(AnimationClip{"ScaleDown", {ScaleClose()}, false, {}});
    a.AddBool("ScaleUp", "ScaleUp", "ScaleDown");
}

}  // namespace game
