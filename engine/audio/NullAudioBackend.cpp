/*
 * Stands in for a sound device by counting elapsed seconds per voice. Play fills a slot and
 * returns a handle, Advance moves the clocks and ends voices, and the calls that act on a voice
 * find it through Get, which turns stale handles away.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

VoiceHandle NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float, bool loop, bool) {
    if (!clip) return {};
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].live) ++slot;
    if (slot == voices_.size()) voices_.emplace_back();
    Voice& v = voices_[slot];
    v.length = clip->length();
    v.elapsed = 0;
    v.loop = loop;
    v.paused = false;
    v.live = true;
    // Reusing a slot outdates older handles: the first voice gets slot 1, generation 1; once it
    // stops, the next gets slot 1, generation 2.
    ++v.generation;
    return VoiceHandle{static_cast<uint32_t>(slot + 1), v.generation};
}

NullAudioBackend::Voice* NullAudioBackend::Get(VoiceHandle h) {
    if (!h.IsValid() || h.slot == 0 || h.slot > voices_.size()) return nullptr;
    Voice& v = voices_[h.slot - 1];
    return (v.live && v.generation == h.generation) ? &v : nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Get(VoiceHandle h) const {
    return const_cast<NullAudioBackend*>(this)->Get(h);
}

void NullAudioBackend::Stop(VoiceHandle h) {
    if (Voice* v = Get(h)) v->live = false;
}
void NullAudioBackend::Pause(VoiceHandle h) {
    if (Voice* v = Get(h)) v->paused = true;
}
void NullAudioBackend::Resume(VoiceHandle h) {
    if (Voice* v = Get(h)) v->paused = false;
}
void NullAudioBackend::SetVolume(VoiceHandle, float) {}
// A paused voice still counts as playing, since pausing leaves it live.
bool NullAudioBackend::IsPlaying(VoiceHandle h) const { return Get(h) != nullptr; }
bool NullAudioBackend::IsPaused(VoiceHandle h) const {
    const Voice* v = Get(h);
    return v && v->paused;
}

void NullAudioBackend::Advance(double s) {
    if (allPaused_ || s <= 0) return;
    for (Voice& v : voices_) {
        if (!v.live || v.paused) continue;
        v.elapsed += s;
        // A 2 s clip advanced by 1.5 and then 0.6 ends on the second call.
        if (!v.loop && v.elapsed >= v.length) v.live = false;
    }
}

}  // namespace engine
