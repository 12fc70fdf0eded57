// SDL2_mixer on the default sound device: sound effects share the mixer's
// channels, music has one reserved channel of its own. Decoded clips are
// converted to the device's format on first use and kept while any clip
// reference lives. Streamed clips play through the mixer's one music stream,
// read from their file as they sound: one streamed clip sounds at a time, and
// starting another stops the first. Where the mixer cannot stream Ogg Vorbis,
// a streamed clip is decoded whole and plays as a decoded one would. The mixer
// library itself is loaded by Create (MixerLibrary), so a process that never
// opens a device never loads it.
#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {
class MixerLibrary;
}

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
    /// True when streamed clips are read from their files as they play (the mixer was built with
    /// an Ogg Vorbis music decoder); false when they are decoded whole first.
    bool streams() const { return canStream_; }
    /// Seconds into the streamed clip that sounds now, as far as the device has read it; 0 when none.
    double streamPosition() const;

private:
    MixerAudioBackend();
    struct Converted {
        std::weak_ptr<const AudioClip> owner;
        std::vector<uint8_t> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int Channel(VoiceHandle v) const;
    VoiceHandle PlayStream(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, bool music);
    bool IsStream(VoiceHandle v) const;
    void FreeStream();

    // First, so it is unloaded last, after the destructor has closed the device.
    std::unique_ptr<MixerLibrary> mix_;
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
    bool canStream_ = false;  // the mixer decodes Ogg Vorbis music
    _Mix_Music* stream_ = nullptr;
    std::shared_ptr<const AudioClip> streamClip_;
    uint32_t streamGeneration_ = 0;
    bool streamPaused_ = false;
    // Streamed clips decoded whole where the mixer cannot stream them, by file; the newest only.
    std::shared_ptr<const AudioClip> decodedStream_;
    std::filesystem::path decodedPath_;
};

}  // namespace engine
