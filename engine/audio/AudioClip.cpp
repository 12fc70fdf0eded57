#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      name_(std::move(name)) {}

double AudioClip::length() const {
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
    std::memcpy(samples.data(), work.data(), samples.size() * 2);
    return std::make_shared<const AudioClip>(std::move(samples), channels, wav.freq, path.filename().string());
}

std::shared_ptr<const AudioClip> LoadOgg(const std::filesystem::path& path) {
    int channels = 0, rate = 0;
    short* data = nullptr;
    const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &data);
    if (frames <= 0 || !data || channels <= 0) {
        if (data) std::free(data);
        Log::Line("audio", "sound ", path.string(), ": not a readable Ogg Vorbis file");
        return nullptr;
    }
    std::vector<int16_t> samples;
    const int keep = std::min(channels, 2);
    samples.reserve(static_cast<size_t>(frames) * keep);
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < keep; ++c) samples.push_back(data[static_cast<size_t>(f) * channels + c]);
    }
    std::free(data);
    return std::make_shared<const AudioClip>(std::move(samples), keep, rate, path.filename().string());
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".ogg") return LoadOgg(path);
    return LoadWav(path);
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
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
    if (!v) return std::nullopt;
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    if (info.sample_rate == 0) return std::nullopt;
    return static_cast<double>(frames) / info.sample_rate;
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
