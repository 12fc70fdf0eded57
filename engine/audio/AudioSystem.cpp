/*
 * Routes music and clock calls to one backend that is never null: a silent one stands in while a
 * device opens on another thread. Playing music or asking for the backend waits for that device,
 * while the start of a frame only polls for it. Volumes and the application's pause are kept here,
 * so they outlast the swap.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

AudioSystem::AudioSystem(PendingBackend pending)
    : backend_(std::make_unique<NullAudioBackend>()), pending_(std::move(pending)) {}

AudioSystem::PendingBackend AudioSystem::OpenDefaultBackendAsync() {
    return std::async(std::launch::async, [] { return OpenDefaultBackend(); });
}

// Until the device is taken over nothing has played, so no voice or music handle refers to
// the stand-in backend; only the application's pause has to be carried over.
void AudioSystem::AdoptPending(bool wait) {
    if (!pending_.valid()) return;
    // A zero timeout makes this a poll, so a frame never stalls on a slow device.
    if (!wait && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, so the swap happens at most once and later calls return at
    // the first check.
    std::unique_ptr<AudioBackend> b = pending_.get();
    if (!b) return;
    backend_ = std::move(b);
    if (applicationPaused_) backend_->PauseAll(true);
}

AudioBackend& AudioSystem::backend() {
    AdoptPending(true);
    return *backend_;
}

std::unique_ptr<AudioBackend> AudioSystem::OpenDefaultBackend() {
    if (auto mixer = MixerAudioBackend::Create()) return mixer;
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::SetListenerVolume(float v) {
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    // The music's own volume is stored unscaled, so listener changes don't compound: music 0.8
    // with listener 0.5 plays at 0.4, and at 0.8 again once the listener returns to 1.
    backend_->SetVolume(music_, musicVolume_ * listenerVolume_);
}

void AudioSystem::PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    AdoptPending(true);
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

// The mixer backend counts a paused voice as playing, hence the second test.
bool AudioSystem::isMusicPlaying() const { return backend_->IsPlaying(music_) && !backend_->IsPaused(music_); }

void AudioSystem::SetApplicationPaused(bool paused) {
    applicationPaused_ = paused;
    backend_->PauseAll(paused);
}

void AudioSystem::OnFrameBegin(World& world) {
    AdoptPending(false);
    backend_->Advance(world.time().unscaledDeltaTime());
}

}  // namespace engine
