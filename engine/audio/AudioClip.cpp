#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
// Only ov_fopen is used, so the header's unused static callback tables stay out.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// The clamps keep both divisors in length() at 1 or more. They change only the stored numbers, so
// the samples must already be interleaved for one or two channels.
AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      name_(std::move(name)) {}

AudioClip::AudioClip(Stream stream, int channels, int sampleRate, std::string name)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      name_(std::move(name)),
      stream_(std::move(stream)) {}

double AudioClip::length() const {
    if (isStreamed()) return static_cast<double>(stream_.frames) / sampleRate_;
    if (samples_.empty()) return silentSeconds_;
    return static_cast<double>(samples_.size()) / channels_ / sampleRate_;
}

namespace {

// SDL allocates whatever a chunk header claims before it reads the chunk, so a file of a
// few bytes claiming a 4 GB data chunk would ask for 4 GB. Every chunk after the RIFF
// header must fit in the file (its odd-length pad byte may be missing at the end).
bool ChunksFitFile(const std::filesystem::path& path, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!in || ec) return true;  // SDL reports the unreadable file itself
    for (uint64_t offset = 12; offset + 8 <= size;) {
        unsigned char header[8];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(header), 8)) return true;
        const uint64_t length = header[4] | header[5] << 8 | header[6] << 16 | uint64_t{header[7]} << 24;
        if (length > size - offset - 8) {
            why = "chunk \"" + std::string(reinterpret_cast<const char*>(header), 4) + "\" claims " +
                  std::to_string(length) + " bytes, the file has " + std::to_string(size - offset - 8) + " left";
            return false;
        }
        offset += 8 + length + (length & 1);
    }
    return true;
}

std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path) {
    if (std::string why; !ChunksFitFile(path, why)) {
        Log::Line("audio", "sound ", path.string(), ": ", why);
        return nullptr;
    }
    SDL_AudioSpec wav{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buf, &len)) {
        Log::Line("audio", "sound ", path.string(), ": ", SDL_GetError());
        return nullptr;
    }
    if (len == 0) {
        Log::Line("audio", "sound ", path.string(), ": no samples");
        SDL_FreeWAV(buf);
        return nullptr;
    }
    const int channels = std::clamp(static_cast<int>(wav.channels), 1, 2);
    // Whatever the file holds becomes 16-bit samples at its own rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                          wav.freq) < 0) {
        Log::Line("audio", "sound ", path.string(), ": ", SDL_GetError());
        SDL_FreeWAV(buf);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buf, len);
    SDL_FreeWAV(buf);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(len);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Line("audio", "sound ", path.string(), ": ", SDL_GetError());
        return nullptr;
    }
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
    std::vector<int16_t> samples(bytes / 2);
    if (samples.empty()) {
        Log::Line("audio", "sound ", path.string(), ": no whole samples");
        return nullptr;
    }
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
    return std::make_shared<const AudioClip>(std::move(samples), channels, wav.freq, path.filename().string());
}

// An open Ogg Vorbis file (libvorbisfile, the decoder the mixer streams with), closed on
// every path out. Only files of one logical stream are taken: a chained file may change its
// channel count from one link to the next, which a clip cannot.
class VorbisFile {
public:
    explicit VorbisFile(const std::filesystem::path& path) {
        // ov_fopen closes the file itself when it is not Ogg Vorbis.
        if (ov_fopen(path.c_str(), &file_) != 0) {
            Log::Line("audio", "sound ", path.string(), ": not a readable Ogg Vorbis file");
            return;
        }
        open_ = true;
        const vorbis_info* info = ov_info(&file_, -1);
        frames_ = ov_pcm_total(&file_, -1);
        if (ov_streams(&file_) != 1 || !info || info->channels <= 0 || info->rate <= 0 || info->rate > 384000 ||
            frames_ <= 0) {
            Log::Line("audio", "sound ", path.string(), ": Ogg Vorbis file without one stream of known length");
            return;
        }
        channels_ = info->channels;
        rate_ = static_cast<int>(info->rate);
        usable_ = true;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool usable() const { return usable_; }
    int channels() const { return channels_; }
    int rate() const { return rate_; }
    int64_t frames() const { return frames_; }

    // The whole stream as 16-bit samples, its first two channels kept; false on a damaged page
    // (a gap between pages is only a skip, as a player would hear it).
    bool Decode(std::vector<int16_t>& out) {
        const int keep = std::min(channels_, 2);
        // The header's length is a claim; memory grows with what actually decodes.
        out.reserve(static_cast<size_t>(std::min<int64_t>(frames_, int64_t{1} << 22)) * static_cast<size_t>(keep));
        std::vector<int16_t> buffer(4096 * static_cast<size_t>(channels_));
        const int bufferBytes = static_cast<int>(buffer.size() * sizeof(int16_t));
        for (;;) {
            int link = 0;
            const long got = ov_read(&file_, reinterpret_cast<char*>(buffer.data()), bufferBytes, 0, 2, 1, &link);
            if (got == 0) return !out.empty();
            if (got == OV_HOLE) continue;
            if (got < 0) return false;
            const size_t frames = static_cast<size_t>(got) / sizeof(int16_t) / static_cast<size_t>(channels_);
            for (size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < keep; ++c) out.push_back(buffer[f * static_cast<size_t>(channels_) + c]);
            }
        }
    }

private:
    OggVorbis_File file_{};
    bool open_ = false, usable_ = false;
    int channels_ = 0, rate_ = 0;
    int64_t frames_ = 0;
};

std::shared_ptr<const AudioClip> LoadOgg(const std::filesystem::path& path) {
    VorbisFile file(path);
    if (!file.usable()) return nullptr;
    std::vector<int16_t> samples;
    if (!file.Decode(samples)) {
        Log::Line("audio", "sound ", path.string(), ": damaged Ogg Vorbis data");
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(samples), std::min(file.channels(), 2), file.rate(),
                                             path.filename().string());
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Any other extension, or none, is tried as WAV.
    if (ext == ".ogg") return LoadOgg(path);
    return LoadWav(path);
}

// Opening reads the three header packets and the last page's sample count (a seek to the
// end), so a file that opens here is one the mixer's stream decoder can start on.
std::shared_ptr<const AudioClip> AudioClip::OpenStream(const std::filesystem::path& path) {
    VorbisFile file(path);
    if (!file.usable()) return nullptr;
    return std::make_shared<const AudioClip>(Stream{path, file.frames()}, file.channels(), file.rate(),
                                             path.filename().string());
}

namespace {

uint32_t Le(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Seconds of sound in a WAV file from its "fmt " and "data" chunk headers; nullopt when
// the file is not a RIFF WAVE or names no byte rate.
std::optional<double> WavSeconds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    for (unsigned char header[8]; in.read(reinterpret_cast<char*>(header), 8);) {
        const uint32_t length = Le(header + 4, 4);
        if (std::memcmp(header, "fmt ", 4) == 0 && length >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            byteRate = Le(fmt + 8, 4);
            in.seekg(static_cast<std::streamoff>(length - 16 + (length & 1)), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            return static_cast<double>(length) / byteRate;
        } else {
            in.seekg(static_cast<std::streamoff>(length + (length & 1)), std::ios::cur);
        }
    }
    return std::nullopt;
}

std::optional<double> OggSeconds(const std::filesystem::path& path) {
    VorbisFile file(path);
    if (!file.usable() || file.rate() <= 0) return std::nullopt;
    return static_cast<double>(file.frames()) / file.rate();
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::LoadSilent(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::optional<double> seconds = ext == ".ogg" ? OggSeconds(path) : WavSeconds(path);
    if (!seconds) {
        Log::Line("audio", "sound ", path.string(), ": no readable header");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::vector<int16_t>{}, 1, 1, path.filename().string());
    clip->silentSeconds_ = *seconds;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromFloats(const std::vector<float>& mono, int rate, std::string name) {
    std::vector<int16_t> s(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        const float v = std::isfinite(mono[i]) ? std::clamp(mono[i], -1.0f, 1.0f) : 0.0f;
        s[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return std::make_shared<const AudioClip>(std::move(s), 1, rate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::Tone(float hz, float seconds, float amp, int rate) {
    const size_t n = static_cast<size_t>(std::max(0.0f, seconds) * rate);
    std::vector<float> v(n);
    // Each fade lasts 5 ms, 220 samples at 44100 Hz, and at most half the tone so the two never
    // overlap. With a fade of 0 neither division below runs.
    const size_t fade = std::min(n / 2, static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < n; ++i) {
        float env = 1.0f;
        if (i < fade) env = static_cast<float>(i) / fade;
        if (n - i < fade) env = static_cast<float>(n - i) / fade;
        v[i] = amp * env * std::sin(6.2831853f * hz * static_cast<float>(i) / rate);
    }
    return FromFloats(v, rate, "tone");
}

}  // namespace engine
