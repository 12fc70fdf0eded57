// kelvarin-icon OUTDIR SIZE...: paints the application icon at each SIZE into
// OUTDIR/SIZExSIZE/apps/kelvarin.png, the layout of a hicolor icon theme. The build
// runs it. Exit code 1 when a file cannot be written, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/render/Bitmap.h"
#include "tools/icon/IconPainter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kelvarin-icon OUTDIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "kelvarin-icon: SIZE must be a whole number from 16 to 1024, not '%s'\n", argv[i]);
            return 2;
        }
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = out / name / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec || !engine::WriteFileBytes(dir / "kelvarin.png", engine::EncodePng(icon::PaintIcon(int(size))))) {
            std::fprintf(stderr, "kelvarin-icon: cannot write %s\n", (dir / "kelvarin.png").c_str());
            return 1;
        }
    }
    return 0;
}
