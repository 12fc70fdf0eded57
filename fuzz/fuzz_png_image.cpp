// Feeds arbitrary files to the image loader (PNG, and the other formats it takes).
// An image that loads must hold exactly width x height pixels of its channels.
#include <cstdint>
#include <cstdlib>

#include "FuzzFile.h"
#include "engine/render/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile folder;
    const auto image = engine::LoadBitmapFile(folder.Write("image.png", data, size));
    if (image && (image->width <= 0 || image->height <= 0 ||
                  image->pixels.size() != static_cast<size_t>(image->width) * image->height * image->channels))
        std::abort();
    return 0;
}
