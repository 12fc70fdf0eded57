// Writes mono Ogg Vorbis files: the game's music and effects ship compressed, about a
// tenth of their PCM size, and the game decodes or streams them back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

/// Encodes samples in -1..1 (clamped) at `rate` with Vorbis at `quality` (-0.1 small .. 1 best)
/// into an Ogg stream numbered `serial`; the same input always gives the same bytes. False when
/// the encoder refuses the settings or the file cannot be written.
bool WriteOgg(const std::filesystem::path& path, const std::vector<float>& samples, int rate, float quality,
              uint32_t serial);

}  // namespace soundgen
