// Plays nothing but keeps time: a voice "plays" for its clip's length (forever
// when looping), so game logic that waits for a sound to end behaves the same
// headless as with a sound card.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    bool isNull() const override { return true; }
    VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool music) override;
    void Stop(VoiceHandle v) override;
    void Pause(VoiceHandle v) override;
    void Resume(VoiceHandle v) override;
    void SetVolume(VoiceHandle v, float volume) override;
    bool IsPlaying(VoiceHandle v) const override;
    bool IsPaused(VoiceHandle v) const override;
    void PauseAll(bool paused) override { allPaused_ = paused; }
    void Advance(double seconds) override;

private:
    struct Voice {
        double length = 0, elapsed = 0;
        uint32_t generation = 0;
        bool loop = false, paused = false, live = false;
    };
    Voice* Get(VoiceHandle v);
    const Voice* Get(VoiceHandle v) const;
    std::vector<Voice> voices_;
    bool allPaused_ = false;
};

}  // namespace engine
