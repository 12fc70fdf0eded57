/*
 * Writes a 44-byte header followed by the samples as 16-bit integers. U32 and U16 emit the low
 * byte first, as WAV requires, whatever the byte order of the host.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void U32(std::ofstream& f, uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    f.write(b, 4);
}
void U16(std::ofstream& f, uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    f.write(b, 2);
}

}  // namespace

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 + bytes - 8.
    U32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    U32(f, 16);
    U16(f, 1);  // PCM
    U16(f, 1);  // mono
    U32(f, static_cast<uint32_t>(rate));
    U32(f, static_cast<uint32_t>(rate * 2));
    U16(f, 2);
    U16(f, 16);
    f.write("data", 4);
    U32(f, bytes);
    std::vector<char> pcm(bytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Clamping comes first so that loud samples flatten instead of overflowing int16_t; 1.0
        // becomes 32767 and -1.0 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        pcm[2 * i] = static_cast<char>(v & 0xff);
        pcm[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    f.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    return static_cast<bool>(f);
}

}  // namespace soundgen
