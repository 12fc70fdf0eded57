// Pixels in memory: RGB or RGBA, 8 bits a channel, rows from the top. Images are
// read from PNG/JPEG files and written to PNG or JPEG through stb.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;             ///< 3 (RGB) or 4 (RGBA)
    std::vector<uint8_t> pixels;  ///< width * height * channels bytes, top row first

    Bitmap() = default;
    Bitmap(int w, int h, int ch, Vec4 fill = Vec4(0));

    bool empty() const { return width <= 0 || height <= 0; }
    /// Channel values of a pixel as 0..1 (alpha 1 for RGB images); (x, y) from the top left.
    Vec4 At(int x, int y) const;
    void Set(int x, int y, Vec4 c);
    /// Copy with the rows in the other order (GL reads bottom row first).
    Bitmap FlippedVertically() const;
    /// The next mipmap level: half the size in each direction (rounded down, at least 1), each
    /// pixel the mean of the 2 x 2 block it covers (edge pixels repeat on an odd size).
    Bitmap HalvedBox() const;
};

/// Reads a PNG, JPEG, BMP or TGA file as RGBA; nullopt (and a log line) when missing, malformed
/// or larger than 4096 x 4096 pixels in area.
std::optional<Bitmap> LoadBitmapFile(const std::filesystem::path& path);
/// Encodes as PNG; empty on failure.
std::vector<uint8_t> EncodePng(const Bitmap& image);
/// Encodes as JPEG with quality 1..100; empty on failure.
std::vector<uint8_t> EncodeJpeg(const Bitmap& image, int quality = 90);
/// Writes bytes to a file; false (and a log line) on failure.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace engine
