#include "engine/render/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {

// Pictures drawn in code start as a blank of one colour, many per scene build, so the
// colour is converted once and copied rather than set pixel by pixel.
Bitmap::Bitmap(int w, int h, int ch, Vec4 fill) : width(w), height(h), channels(ch) {
    // Negative sides count as zero, giving an image without pixels. Widening to size_t first keeps
    // the product from overflowing int.
    const size_t count = static_cast<size_t>(std::max(0, w)) * std::max(0, h);
    pixels.resize(count * ch);
    if (count == 0) return;
    // Pixel 0 receives the converted colour and serves as the template for the copies below.
    Set(0, 0, fill);
    // resize has already zeroed the buffer, so an all-zero colour needs no copying.
    const bool zero = std::all_of(pixels.begin(), pixels.begin() + ch, [](uint8_t v) { return v == 0; });
    if (zero) return;
    for (size_t i = 1; i < count; ++i) std::memcpy(&pixels[i * ch], &pixels[0], static_cast<size_t>(ch));
}

Vec4 Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Vec4(0);
    // Rows have no padding: in an RGBA image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4
    // = 92.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
    return Vec4(p[0], p[1], p[2], channels == 4 ? p[3] : 255) / 255.0f;
}

void Bitmap::Set(int x, int y, Vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * channels];
    for (int i = 0; i < channels; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

Bitmap Bitmap::FlippedVertically() const {
    Bitmap out = *this;
    const size_t row = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&out.pixels[y * row], &pixels[(height - 1 - y) * row], row);
    }
    return out;
}

Bitmap Bitmap::HalvedBox() const {
    Bitmap out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.channels = channels;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * channels);
    // An empty source yields a single zeroed pixel, because the sides were raised to at least 1
    // above.
    if (empty()) return out;
    // Clamping matters once a side has shrunk to 1: halving 4 x 1 gives 2 x 1, and the missing
    // second row reads row 0 again.
    const auto at = [&](int x, int y, int c) -> unsigned {
        return pixels[(static_cast<size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)) * channels + c];
    };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            uint8_t* d = &out.pixels[(static_cast<size_t>(y) * out.width + x) * channels];
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: 10 + 10 + 11 + 11 = 42 gives 44 / 4 = 11, where
                // plain division would give 10.
                d[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::optional<Bitmap> LoadBitmapFile(const std::filesystem::path& path) {
    // If the header cannot be read, the size check is skipped and stbi_load below fails and
    // supplies the reason for the log. The area is computed in 64 bits so huge sides cannot wrap
    // past the limit.
    int w = 0, h = 0, n = 0;
    // A picture larger than any screen is refused before it is decoded into memory.
    if (stbi_info(path.c_str(), &w, &h, &n) && static_cast<int64_t>(w) * h > 4096 * 4096) {
        Log::Line("render", "image ", path.string(), ": ", w, "x", h, " is too large");
        return std::nullopt;
    }
    // Asking for 4 channels makes stb expand every format to RGBA, with alpha 255 where the file
    // has none; n still reports the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Line("render", "image ", path.string(), ": ",
                  stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return std::nullopt;
    }
    Bitmap img;
    img.width = w;
    img.height = h;
    img.channels = 4;
    img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

namespace {
// stb may hand over the encoded data in several pieces, so each call appends to the vector passed
// as ctx.
void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& image) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    if (!stbi_write_png_to_func(Append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                image.width * image.channels)) {
        out.clear();
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(const Bitmap& image, int quality) {
    std::vector<uint8_t> out;
    if (image.empty()) return out;
    if (!stbi_write_jpg_to_func(Append, &out, image.width, image.height, image.channels, image.pixels.data(),
                                std::clamp(quality, 1, 100))) {
        out.clear();
    }
    return out;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out || bytes.empty()) {
        Log::Line("render", "cannot write ", path.string());
        return false;
    }
    return true;
}

}  // namespace engine
