// Where sounds go: SDL2_mixer on a sound device, or nowhere (the null backend,
// used headless, in tests and whenever no device can be opened). Voices are
// small handles; a handle to a voice that has ended stays safe and reports
// that it is not playing.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool isNull() const = 0;
    /// Starts a clip; volume 0..1; the music voice is a separate one channel that never steals.
    virtual VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool music) = 0;
    virtual void Stop(VoiceHandle v) = 0;
    virtual void Pause(VoiceHandle v) = 0;
    virtual void Resume(VoiceHandle v) = 0;
    virtual void SetVolume(VoiceHandle v, float volume) = 0;
    virtual bool IsPlaying(VoiceHandle v) const = 0;
    virtual bool IsPaused(VoiceHandle v) const = 0;
    /// Pauses or resumes everything (the application went to the background).
    virtual void PauseAll(bool paused) = 0;
    /// Advances by real seconds (the null backend keeps time with it).
    virtual void Advance(double seconds) = 0;
};

}  // namespace engine
