// Textures: an image plus sampling settings, shared by materials and UI images
// through std::shared_ptr<const Texture>. Contents never change after creation;
// a new texture replaces an old one. The renderer uploads each on first use and
// frees the GPU copy once the last reference is gone.
#pragma once

#include <array>
#include <filesystem>
#include <memory>

#include "engine/render/Bitmap.h"

namespace engine {

class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Nearest, Linear };

    explicit Texture(Bitmap image, Wrap wrap = Wrap::Repeat, Filter filter = Filter::Linear);

    const Bitmap& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Wrap wrap() const { return wrap_; }
    Filter filter() const { return filter_; }
    /// True for the stand-in of a texture that could not be loaded.
    bool isPlaceholder() const { return placeholder_; }

    /// Loads an image file; a missing or malformed file gives the magenta placeholder and a log
    /// line.
    static std::shared_ptr<const Texture> Load(const std::filesystem::path& path);
    /// 8 x 8 magenta-and-black checks, shown where a texture is missing.
    static std::shared_ptr<const Texture> Placeholder();
    /// Two-colour checkerboard of `cells` x `cells` squares, `size` pixels square.
    static std::shared_ptr<const Texture> Checker(int size, int cells, Vec4 a, Vec4 b);
    /// Horizontal stripes, for scrolling textures (speed strips, water).
    static std::shared_ptr<const Texture> Stripes(int size, int stripes, Vec4 a, Vec4 b);

private:
    Bitmap image_;
    Wrap wrap_;
    Filter filter_;
    bool placeholder_ = false;
};

/// Six square faces of a sky cube in the order +x, -x, +y, -y, +z, -z.
struct CubeMap {
    std::array<Bitmap, 6> faces;
};

}  // namespace engine
