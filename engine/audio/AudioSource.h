// A sound player on a GameObject: one clip with volume and loop, played, paused,
// resumed and stopped; one-shots overlap without interrupting the clip. Disabling
// or destroying the source stops what it plays.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Props.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  ///< 0..1, applied from the next frame while playing
    bool loop = false;
    bool playOnAwake = false;

    /// Reads "clip" (content-relative WAV or OGG path), "volume", "loop", "playOnAwake".
    void Configure(Props& p);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Plays another clip once over whatever plays, at volume * volumeScale.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);
    /// True from Play until the clip ends (never, looping) or Stop; also true while paused.
    bool isPlaying() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioBackend* Backend() const;
    float EffectiveVolume(float scale = 1.0f) const;

    VoiceHandle voice_;
    std::vector<VoiceHandle> oneShots_;
    float appliedVolume_ = -1;
    std::string clipPath_;
};

}  // namespace engine
