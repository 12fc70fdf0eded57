// Sound data in memory: 16-bit PCM at a sample rate with one or two channels.
// Clips come from WAV or OGG files, or from samples made in code. Immutable once
// made; shared through std::shared_ptr<const AudioClip>.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name = {});

    /// Interleaved samples.
    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::string& name() const { return name_; }
    /// Seconds.
    double length() const;
    /// False for a stand-in made by LoadSilent, which has a length but no samples.
    bool hasSamples() const { return !samples_.empty(); }

    /// Decodes a WAV or OGG Vorbis file; nullptr and a log line when it is missing or malformed.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    /// A clip of the file's length holding no samples, read from its header alone (WAV: the
    /// format and data chunk sizes; OGG: the stream's length). For a World without a sound
    /// device, where a voice only keeps time; nullptr and a log line when the header is unreadable.
    static std::shared_ptr<const AudioClip> LoadSilent(const std::filesystem::path& path);
    /// Mono samples in -1..1 (clamped) at a sample rate.
    static std::shared_ptr<const AudioClip> FromFloats(const std::vector<float>& mono, int sampleRate,
                                                       std::string name = {});
    /// A sine tone with short fades at both ends (no clicks), for generated effects.
    static std::shared_ptr<const AudioClip> Tone(float hertz, float seconds, float amplitude = 0.5f,
                                                 int sampleRate = 44100);

private:
    std::vector<int16_t> samples_;
    double silentSeconds_ = 0;  // the length of a stand-in without samples
    int channels_;
    int sampleRate_;
    std::string name_;
};

}  // namespace engine
