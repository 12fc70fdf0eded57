// SDL2_mixer on the default sound device: sound effects share the mixer's
// channels, music has one reserved channel of its own. Clips are converted to
// the device's format on first use and kept while any clip reference lives.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend : public AudioBackend {
public:
    /// Opens the device; nullptr (and a log line) when there is none, so the caller can go silent.
    static std::unique_ptr<MixerAudioBackend> Create();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool isNull() const override { return false; }
    VoiceHandle Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool music) override;
    void Stop(VoiceHandle v) override;
    void Pause(VoiceHandle v) override;
    void Resume(VoiceHandle v) override;
    void SetVolume(VoiceHandle v, float volume) override;
    bool IsPlaying(VoiceHandle v) const override;
    bool IsPaused(VoiceHandle v) const override;
    void PauseAll(bool paused) override;
    void Advance(double seconds) override;

private:
    MixerAudioBackend() = default;
    struct Converted {
        std::weak_ptr<const AudioClip> owner;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int Channel(VoiceHandle v) const;

    int frequency_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    std::unordered_map<const AudioClip*, Converted> chunks_;
    std::vector<uint32_t> generation_;
    // SDL_mixer stores a pause as the tick it happened at, so a pause in the first
    // millisecond after start-up reads as none; the state is kept here instead.
    std::vector<bool> paused_;
    bool allPaused_ = false;
    std::vector<std::shared_ptr<const AudioClip>> playing_;  // keeps each channel's clip alive
    double sincePurge_ = 0;
};

}  // namespace engine
