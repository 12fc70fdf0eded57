#include "engine/render/Texture.h"

#include "engine/core/FileCache.h"

namespace engine {

Texture::Texture(Bitmap image, Wrap wrap, Filter filter) : image_(std::move(image)), wrap_(wrap), filter_(filter) {}

std::shared_ptr<const Texture> Texture::Load(const std::filesystem::path& path) {
    // Every piece of a course names its texture file; each file is decoded once per process.
    static FileCache<Texture> files;
    return files.Get(
        path.string(), path,
        [&] {
            auto img = LoadBitmapFile(path);
            return img ? std::make_shared<const Texture>(std::move(*img)) : Placeholder();
        },
        // The stand-in is not kept, so a file mended on disk shows at its next use.
        [](const Texture& t) { return !t.isPlaceholder(); });
}

std::shared_ptr<const Texture> Texture::Placeholder() {
    auto t = Checker(8, 2, Vec4(1, 0, 1, 1), Vec4(0, 0, 0, 1));
    auto mut = std::const_pointer_cast<Texture>(t);
    mut->placeholder_ = true;
    mut->filter_ = Filter::Nearest;
    return t;
}

std::shared_ptr<const Texture> Texture::Checker(int size, int cells, Vec4 a, Vec4 b) {
    Bitmap img(size, size, 4);
    // Both max calls guard a division by zero: one for cells below 1, one for more cells than
    // pixels. Size 8 with 2 cells gives 4 pixel squares.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) img.Set(x, y, ((x / cell + y / cell) % 2) ? b : a);
    }
    return std::make_shared<const Texture>(std::move(img), Wrap::Repeat, Filter::Nearest);
}

std::shared_ptr<const Texture> Texture::Stripes(int size, int stripes, Vec4 a, Vec4 b) {
    Bitmap img(size, size, 4);
    // Each stripe is a pair of bands: size 8 with 2 stripes gives bands of 2 rows, a, b, a, b.
    const int band = std::max(1, size / std::max(1, stripes * 2));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) img.Set(x, y, ((y / band) % 2) ? b : a);
    }
    return std::make_shared<const Texture>(std::move(img));
}

}  // namespace engine
