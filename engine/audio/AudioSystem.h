// Sound as a World system: it owns the backend (SDL2_mixer, or the silent null
// backend headless and whenever no device opens), the listener volume and the
// one music channel. Audio sources play through it.
#pragma once

#include <future>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSystem : public WorldSystem {
public:
    using PendingBackend = std::future<std::unique_ptr<AudioBackend>>;

    /// nullptr: the null backend.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    /// A device still being opened (OpenDefaultBackendAsync): the system takes it over at the first
    /// frame that finds it ready, or at once (waiting) when something plays before that.
    explicit AudioSystem(PendingBackend pending);
    /// The mixer on the default device, or the null backend when there is none (never an error
    /// the player sees).
    static std::unique_ptr<AudioBackend> OpenDefaultBackend();
    /// OpenDefaultBackend on a thread of its own, so the start-up does not wait for the device.
    /// Call it only once the window's video subsystem is up: SDL's subsystem set-up is not safe
    /// to run on two threads at once.
    static PendingBackend OpenDefaultBackendAsync();

    /// The backend voices play on; waits for a device that is still being opened.
    AudioBackend& backend();
    /// True while the device is still being opened.
    bool backendPending() const { return pending_.valid(); }
    /// Multiplies every voice's volume, 0..1.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);

    /// Plays a clip on the music channel (replacing what was there); loops by default.
    void PlayMusic(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f, bool loop = true);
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
    void AdoptPending(bool wait);

    std::unique_ptr<AudioBackend> backend_;
    PendingBackend pending_;
    bool applicationPaused_ = false;
    float listenerVolume_ = 1.0f;
    std::shared_ptr<const AudioClip> musicClip_;
    VoiceHandle music_;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
