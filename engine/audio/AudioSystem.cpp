#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

std::unique_ptr<AudioBackend> AudioSystem::OpenDefaultBackend() {
    if (auto mixer = MixerAudioBackend::Create()) return mixer;
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->SetVolume(music_, musicVolume_ * listenerVolume_);
}

void AudioSystem::PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    backend_->Stop(music_);
    musicClip_ = clip;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    music_ = backend_->Play(clip, musicVolume_ * listenerVolume_, loop, true);
}

void AudioSystem::StopMusic() {
    backend_->Stop(music_);
    music_ = {};
    musicClip_.reset();
}

void AudioSystem::PauseMusic() { backend_->Pause(music_); }
void AudioSystem::ResumeMusic() { backend_->Resume(music_); }

void AudioSystem::SetMusicVolume(float v) {
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    backend_->SetVolume(music_, musicVolume_ * listenerVolume_);
}

bool AudioSystem::isMusicPlaying() const {
    return backend_->IsPlaying(music_) && !backend_->IsPaused(music_);
}

void AudioSystem::SetApplicationPaused(bool paused) { backend_->PauseAll(paused); }

void AudioSystem::OnFrameBegin(World& world) {
    backend_->Advance(world.time().unscaledDeltaTime());
}

}  // namespace engine
