// Sound data: 16-bit PCM at a sample rate with one or two channels, either decoded
// into memory (from WAV or OGG files, or from samples made in code) or left in an
// Ogg Vorbis file that the backend streams while the clip plays (music, which would
// be megabytes decoded). Immutable once made; shared through
// std::shared_ptr<const AudioClip>.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Where a streamed clip's samples are: the file and its length in sample frames.
    struct Stream {
        std::filesystem::path path;
        int64_t frames = 0;
    };

    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name = {});
    /// A clip whose samples stay in `stream.path` (see OpenStream).
    AudioClip(Stream stream, int channels, int sampleRate, std::string name = {});

    /// Interleaved samples; empty for a streamed clip.
    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::string& name() const { return name_; }
    /// Seconds.
    double length() const;
    /// True for a clip made by OpenStream: its samples stay in its file.
    bool isStreamed() const { return !stream_.path.empty(); }
    /// The file a streamed clip plays from; empty for a decoded clip.
    const std::filesystem::path& streamPath() const { return stream_.path; }

    /// False for a stand-in made by LoadSilent, or a streamed clip: no samples in memory.
    bool hasSamples() const { return !samples_.empty(); }

    /// Decodes a WAV or OGG Vorbis file; nullptr and a log line when it is missing or malformed.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);
    /// Opens an Ogg Vorbis file for streaming: reads its header and length only, so the clip costs
    /// a few bytes until it plays. nullptr and a log line when it is missing or not Ogg Vorbis.
    static std::shared_ptr<const AudioClip> OpenStream(const std::filesystem::path& path);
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
    Stream stream_;
};

}  // namespace engine
