// kelvarin-ballpics CONTENT OUTDIR [SIZE]: renders the picture of every ball template
// (CONTENT/prefabs/Ball/Ball00.json to Ball35.json) into OUTDIR/Ball00.png to Ball35.png,
// SIZE pixels square (default 128), on a transparent background. The build runs it.
// kelvarin-ballpics --pieces CONTENT OUTDIR [SIZE] does the same for every course piece
// template (OUTDIR/<Name>.png, each framed to its size, for the course editor's palette)
// and lists the pictures written in OUTDIR/pieces.txt; a piece that draws nothing (the
// camera target) gets no picture.
// Exit code 1 when a template cannot be built or a picture cannot be written, 2 on bad
// arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/render/Bitmap.h"
#include "game/courses/CoursePieces.h"
#include "tools/ballpics/BallPictureRenderer.h"

namespace {

constexpr int kBallCount = 36;

int Run(const std::filesystem::path& content, const std::filesystem::path& out, int size) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "kelvarin-ballpics: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    ballpics::BallPictureRenderer renderer(content);
    for (int n = 0; n < kBallCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "Ball%02d", n);
        const auto picture = renderer.Render(std::string("Ball/") + name, size);
        if (!picture) {
            std::fprintf(stderr, "kelvarin-ballpics: %s\n", renderer.error().c_str());
            return 1;
        }
        const std::filesystem::path file = out / (std::string(name) + ".png");
        if (!engine::WriteFileBytes(file, engine::EncodePng(*picture))) {
            std::fprintf(stderr, "kelvarin-ballpics: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}

int RunPieces(const std::filesystem::path& content, const std::filesystem::path& out, int size) {
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "kelvarin-ballpics: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    ballpics::BallPictureRenderer renderer(content);
    std::string list;
    for (std::string_view name : CoursePieces::KnownNames()) {
        const std::string path = std::string(CoursePieces::kResourceFolder) + std::string(name);
        const auto picture = renderer.RenderFitted(path, size);
        if (!picture) {
            if (renderer.error().find("nothing to draw") != std::string::npos) continue;
            std::fprintf(stderr, "kelvarin-ballpics: %s\n", renderer.error().c_str());
            return 1;
        }
        const std::filesystem::path file = out / (std::string(name) + ".png");
        if (!engine::WriteFileBytes(file, engine::EncodePng(*picture))) {
            std::fprintf(stderr, "kelvarin-ballpics: cannot write %s\n", file.c_str());
            return 1;
        }
        list += std::string(name) + ".png\n";
    }
    const std::filesystem::path index = out / "pieces.txt";
    if (!engine::WriteFileBytes(index, std::vector<uint8_t>(list.begin(), list.end()))) {
        std::fprintf(stderr, "kelvarin-ballpics: cannot write %s\n", index.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool pieces = argc > 1 && std::string(argv[1]) == "--pieces";
    if (pieces) {
        --argc;
        ++argv;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: kelvarin-ballpics [--pieces] CONTENT OUTDIR [SIZE]\n");
        return 2;
    }
    int size = 128;
    if (argc == 4) {
        char* end = nullptr;
        const long v = std::strtol(argv[3], &end, 10);
        if (end == argv[3] || *end != '\0' || v < 8 || v > 1024) {
            std::fprintf(stderr, "kelvarin-ballpics: SIZE must be a whole number from 8 to 1024, not '%s'\n", argv[3]);
            return 2;
        }
        size = static_cast<int>(v);
    }
    return pieces ? RunPieces(argv[1], argv[2], size) : Run(argv[1], argv[2], size);
}
