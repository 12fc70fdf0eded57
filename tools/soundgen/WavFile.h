// Writes mono 16-bit PCM WAV files.
#pragma once

#include <filesystem>
#include <vector>

namespace soundgen {

/// Writes samples in -1..1 (clamped) at `rate`; false when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int rate);

}  // namespace soundgen
