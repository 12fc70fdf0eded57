/*
 * Plays a component's clip and its one-shots as voices on the backend of the world's AudioSystem.
 * The clip has one voice handle, replaced on each Play, while one-shots collect in a list so that
 * Stop can end them too. Without an AudioSystem the calls make no sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

void AudioSource::Configure(Props& p) {
    p.String("clip", clipPath_);
    p.Float("volume", volume);
    p.Bool("loop", loop);
    p.Bool("playOnAwake", playOnAwake);
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* a = world().GetSystem<AudioSystem>();
    return a ? &a->backend() : nullptr;
}

float AudioSource::EffectiveVolume(float scale) const {
    const AudioSystem* a = world().GetSystem<AudioSystem>();
    // The clamp comes before the listener volume: volume 0.8 at scale 2 is held to 1, and a
    // listener at 0.5 makes it 0.5.
    return std::clamp(volume * scale, 0.0f, 1.0f) * (a ? a->listenerVolume() : 1.0f);
}

void AudioSource::Awake() {
    // A clip assigned before Awake wins over the configured path.
    if (!clipPath_.empty() && !clip) clip = AudioClip::Load(world().resources().root() / clipPath_);
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioBackend* b = Backend();
    if (!b || !clip) return;
    // The old voice must stop before its handle is overwritten, or nothing here could stop it
    // later.
    b->Stop(voice_);
    appliedVolume_ = EffectiveVolume();
    voice_ = b->Play(clip, appliedVolume_, loop, false);
}

void AudioSource::Stop() {
    if (AudioBackend* b = Backend()) {
        b->Stop(voice_);
        for (VoiceHandle v : oneShots_) b->Stop(v);
    }
    voice_ = {};
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (AudioBackend* b = Backend()) b->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioBackend* b = Backend()) b->Resume(voice_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float scale) {
    AudioBackend* b = Backend();
    if (!b || !oneShot) return;
    // Ended one-shots are dropped here so the list does not grow with each sound.
    std::erase_if(oneShots_, [b](VoiceHandle v) { return !b->IsPlaying(v); });
    oneShots_.push_back(b->Play(oneShot, EffectiveVolume(scale), false, false));
}

bool AudioSource::isPlaying() const {
    const AudioBackend* b = Backend();
    return b && b->IsPlaying(voice_);
}

void AudioSource::Update() {
    // Most sources are idle voices of a pool; only a playing one follows volume changes.
    if (!voice_.IsValid()) return;
    const float v = EffectiveVolume();
    if (v != appliedVolume_) {
        appliedVolume_ = v;
        if (AudioBackend* b = Backend()) b->SetVolume(voice_, v);
    }
}

// Stop clears the handles, so running it again on destruction finds nothing left to stop.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
