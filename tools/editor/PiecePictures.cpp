/*
 * Loads a template's picture from disk as a clamped texture, and falls back to a generated tile
 * both when the file is absent and when it does not load. Only the absent file is logged here.
 */
#include "tools/editor/PiecePictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

engine::Sprite PiecePictures::Get(std::string_view name) const {
    const std::filesystem::path file = root_ / kFolder / (std::string(name) + ".png");
    std::error_code ec;
    // With the error code passed in, a failed file query returns false instead of throwing, and so
    // ends in the tile.
    if (!std::filesystem::is_regular_file(file, ec)) {
        engine::Log::Line("CourseEditor", "no piece picture ", file.string(), "; drawing a tile");
        return StandIn(name);
    }
    std::optional<engine::Bitmap> img = engine::LoadBitmapFile(file);
    if (!img) return StandIn(name);
    engine::Sprite s;
    s.texture = std::make_shared<const engine::Texture>(std::move(*img), engine::Texture::Wrap::Clamp);
    return s;
}

engine::Sprite PiecePictures::StandIn(std::string_view name) {
    // A hue from the name, so neighbouring tiles differ and a tile keeps its colour.
    const float hue = static_cast<float>(std::hash<std::string_view>{}(name) % 360) / 60.0f;
    // Hue runs from 0 up to 6, and each channel lies between 0.30 and 0.85. At hue 0, red has k =
    // 5 and stays at 0.85, while green (k = 3) and blue (k = 1) drop to 0.30, giving red.
    const auto channel = [hue](float n) {
        const float k = std::fmod(n + hue, 6.0f);
        return 0.85f - 0.55f * std::max(0.0f, std::min({k, 4.0f - k, 1.0f}));
    };
    const engine::Vec4 colour(channel(5), channel(3), channel(1), 1);
    const int n = 32;
    engine::Bitmap img(n, n, 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            img.Set(x, y, edge ? engine::Vec4(1, 1, 1, 0.9f) : colour);
        }
    }
    engine::Sprite s;
    s.texture = std::make_shared<const engine::Texture>(std::move(img), engine::Texture::Wrap::Clamp);
    return s;
}
