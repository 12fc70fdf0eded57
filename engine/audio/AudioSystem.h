// Sound as a World system: it owns the backend (SDL2_mixer, or the silent null
// backend headless and whenever no device opens), the listener volume and the
// one music channel. Audio sources play through it.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSystem : public WorldSystem {
  public:
    /// nullptr: the null backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    /// The mixer on the default device, or the null backend when there is none (never an error
    /// the player sees).
    static std::unique_ptr<AudioBackend> OpenDefaultBackend();

    AudioBackend& backend() { return *backend_; }
    /// Multiplies every voice's volume, 0..1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);

    /// Plays a clip on the music channel (replacing what was there); loops by default.
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f,
                   bool loop = true);
    void StopMusic();
    void PauseMusic();
    void ResumeMusic();
    /// 0..1, times the listener volume.
    void SetMusicVolume(float v);
    /// True while music plays and is not paused.
    bool isMusicPlaying() const;
    const std::shared_ptr<const AudioClip>& musicClip() const { return musicClip_; }

    /// Every voice stops advancing while the application is in the background.
    void SetApplicationPaused(bool paused);

    /// Advances the backend's clock by the last frame's real time.
    void OnFrameBegin(World& world) override;

  private:
    std::unique_ptr<AudioBackend> backend_;
    float listenerVolume_ = 1.0f;
    std::shared_ptr<const AudioClip> musicClip_;
    VoiceHandle music_;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
