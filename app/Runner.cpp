#include "app/Runner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/Presentation.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneDump.h"
#include "engine/core/World.h"

namespace app {

namespace {

constexpr const char* kDefaultScene = "Demo";

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// Templates and tables ship beside the binary (build/content next to build/bin);
// a source checkout's content/ is the fallback when the binary was moved.
std::filesystem::path FindContent(const RunnerOptions& o, const char* argv0) {
    if (o.contentDir) return *o.contentDir;
    if (const char* env = std::getenv("KELVARIN_CONTENT_DIR"); env && *env) return env;
    const auto beside = ExecutableDir(argv0) / ".." / "content";
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return std::filesystem::weakly_canonical(beside, ec);
    return KELVARIN_SOURCE_CONTENT_DIR;
}

bool WriteDump(const engine::World& world, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << engine::DumpScene(world).dump(2) << '\n';
    return static_cast<bool>(out);
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunnerOptions& o) {
    CLI::App cli{"Kelvarin, a 3-D mini-golf game"};
    cli.set_version_flag("--version", std::string(KELVARIN_VERSION));
    std::string screen, safeArea, dumpAt;
    int64_t frames = 0;
    std::vector<std::string> dump, shot;
    cli.add_flag("--headless", o.headless, "Run without window, GPU or sound on a virtual clock");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--scene", o.scene, "Scene to start in");
    cli.add_option("--dump-scene-at", dump, "Write a JSON dump of the scene at frame N to FILE")
        ->expected(2)
        ->type_name("N FILE");
    cli.add_option("--screenshot-at", shot, "Save frame N of a windowed run as a PNG FILE")
        ->expected(2)
        ->type_name("N FILE");
    cli.add_option("--fixed-dt", o.fixedDt, "Seconds of virtual time per headless frame")
        ->check(CLI::Range(1e-4, 1.0));
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's data files");
    cli.add_option("--data-dir", o.platform.dataDir, "Folder for player data and cache (tests)");
    cli.add_option("--lang", o.platform.lang, "Language: ja or en")->check(CLI::IsMember({"ja", "en"}));
    cli.add_option("--screen", screen, "Screen size WxH (default 540x960)");
    cli.add_option("--safe-area", safeArea, "Safe-area insets L,T,R,B in pixels");
    cli.add_option("--network", o.platform.network, "Force network reachability 0, 1 or 2")
        ->check(CLI::Range(0, 2));
    cli.add_flag("--log", o.log, "Write diagnostic log lines to stderr");
    try {
        cli.parse(argc, argv);
        if (*framesOpt) {
            if (frames <= 0) throw CLI::ValidationError("--frames", "must be a positive number of frames");
            o.frames = frames;
        }
        if (!dump.empty()) {
            int64_t n = -1;
            try {
                n = std::stoll(dump[0]);
            } catch (const std::exception&) {
            }
            if (n < 0) throw CLI::ValidationError("--dump-scene-at", "frame '" + dump[0] + "' is not a frame number");
            o.dumpSceneAt = n;
            o.dumpSceneFile = dump[1];
        }
        if (!shot.empty()) {
            int64_t n = -1;
            try {
                n = std::stoll(shot[0]);
            } catch (const std::exception&) {
            }
            if (n < 0) throw CLI::ValidationError("--screenshot-at", "frame '" + shot[0] + "' is not a frame number");
            o.screenshotAt = n;
            o.screenshotFile = shot[1];
        }
        if (!screen.empty()) {
            auto s = engine::ParseScreenSize(screen);
            if (!s) throw CLI::ValidationError("--screen", "'" + screen + "' is not WxH (for example 540x960)");
            o.platform.screenWidth = s->first;
            o.platform.screenHeight = s->second;
        }
        if (!safeArea.empty()) {
            auto a = engine::ParseSafeArea(safeArea);
            if (!a) throw CLI::ValidationError("--safe-area", "'" + safeArea + "' is not L,T,R,B in pixels");
            o.platform.safeArea = a;
        }
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            cli.exit(e);
            return 0;
        }
        std::cerr << "kelvarin: " << e.what() << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

int Run(const RunnerOptions& o, const char* argv0) {
    if (o.log) engine::Log::SetEnabled(true);
    engine::Log::EnableFromEnvironment();

    engine::Platform platform(o.platform);
    engine::World world(o.seed);
    world.resources().SetRoot(FindContent(o, argv0));
    RegisterScenes(world);

    // Broken start-up data stops the game here with the file named, not later mid-play.
    const auto problems = world.resources().ValidateAllPrefabs();
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "kelvarin: " << p << '\n';
        return 2;
    }
    const std::string scene = o.scene.empty() ? kDefaultScene : o.scene;
    if (!world.HasScene(scene)) {
        std::string known;
        for (const auto& n : world.SceneNames()) known += (known.empty() ? "" : ", ") + n;
        std::cerr << "kelvarin: --scene: unknown scene '" << scene << "' (known: " << known << ")\n";
        return 2;
    }
    // The window, renderer, input, UI and audio come before any scene, so every component
    // finds its systems when it wakes.
    PresentationOptions po;
    po.headless = o.headless;
    po.width = o.platform.screenWidth;
    po.height = o.platform.screenHeight;
    po.screenshotAt = o.screenshotAt;
    po.screenshotFile = o.screenshotFile;
    std::string presentationError;
    auto presentation = Presentation::Create(world, platform, po, presentationError);
    if (!presentation) {
        std::cerr << "kelvarin: " << presentationError << '\n';
        return 1;
    }
    world.LoadSceneImmediate(scene);

    int64_t frame = 0;
    while (!world.quitRequested() && (!o.frames || frame < *o.frames)) {
        world.Tick(presentation->BeginFrame(o.fixedDt));
        if (o.dumpSceneAt && *o.dumpSceneAt == frame) {
            if (!WriteDump(world, o.dumpSceneFile)) {
                std::cerr << "kelvarin: --dump-scene-at: cannot write " << o.dumpSceneFile.string() << '\n';
                return 1;
            }
        }
        if (!presentation->EndFrame(frame)) return 1;
        ++frame;
    }
    world.NotifyApplicationQuit();
    std::fflush(stdout);
    return 0;
}

}  // namespace app
