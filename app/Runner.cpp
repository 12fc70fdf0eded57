#include "app/Runner.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/SaveCommands.h"
#include "app/ShowcaseScenes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneDump.h"
#include "engine/core/World.h"
#include "game/boot/Boot.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/player/Data.h"

namespace app {

namespace {

constexpr const char* kDefaultScene = "Base";

std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path();
}

// Templates and tables ship beside the binary: share/kelvarin next to bin/ once installed
// (any prefix, so an install can be moved whole), build/content next to build/bin in a
// build tree. A source checkout's content/ is the fallback when the binary was moved alone.
std::filesystem::path FindContent(const RunnerOptions& o, const char* argv0) {
    if (o.contentDir) return *o.contentDir;
    if (const char* env = std::getenv("KELVARIN_CONTENT_DIR"); env && *env) return env;
    const auto bin = ExecutableDir(argv0);
    for (const auto& beside : {bin / ".." / "share" / "kelvarin", bin / ".." / "content"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(beside, ec)) return std::filesystem::weakly_canonical(beside, ec);
    }
    return KELVARIN_SOURCE_CONTENT_DIR;
}

// A signal handler may only set a lock-free flag, so this one process-wide flag is
// the exception to "no globals": the loop polls it and ends the run the normal way,
// which flushes the player's store on SIGINT and SIGTERM as on any other quit.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void OnQuitSignal(int) { gQuitSignal = 1; }

// Installs the handlers for one run and puts the previous ones back. SA_RESETHAND
// makes a second Ctrl-C end the process at once should the shutdown ever hang;
// the store's writes are atomic, so even that loses at most the unsaved changes.
class QuitSignals {
public:
    QuitSignals() {
        gQuitSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnQuitSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &sa, &oldInt_);
        sigaction(SIGTERM, &sa, &oldTerm_);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    bool received() const { return gQuitSignal != 0; }

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

bool WriteDump(const engine::World& world, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << engine::DumpScene(world).dump(2) << '\n';
    return static_cast<bool>(out);
}

// The whole text must be the number: "12x", "", "-1" for an unsigned type and values past
// the type are all refused.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool ParseSeconds(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// Both ways of naming the content folder end the start the same way when it is not there.
void RequireFolder(const std::string& name, const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
        throw CLI::ValidationError(name, "'" + dir.string() + "' is not a folder");
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunnerOptions& o) {
    CLI::App cli{"Kelvarin, a 3-D mini-golf game"};
    cli.set_version_flag("--version", std::string(boot::kVersion));
    std::string screen, safeArea, dumpAt;
    int64_t frames = 0;
    std::vector<std::string> dump, shot;
    cli.add_flag("--headless", o.headless, "Run without window, GPU or sound on a virtual clock");
    std::string framesText, seed, fixedDt;
    auto* framesOpt = cli.add_option("--frames", framesText, "Stop after N frames");
    auto* seedOpt = cli.add_option("--seed", seed, "Seed of the random source (0 to 2^64-1)");
    cli.add_option("--scene", o.scene, "Scene to start in");
    cli.add_option("--dump-scene-at", dump, "Write a JSON dump of the scene at frame N to FILE")
        ->expected(2)
        ->type_name("N FILE");
    cli.add_option("--screenshot-at", shot, "Save frame N of a windowed run as a PNG FILE")
        ->expected(2)
        ->type_name("N FILE");
    auto* fixedDtOpt = cli.add_option("--fixed-dt", fixedDt, "Seconds of virtual time per headless frame (1e-4 to 1)");
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's data files");
    cli.add_option("--data-dir", o.platform.dataDir, "Folder for player data and cache (tests)");
    cli.add_option("--lang", o.platform.lang, "Language: ja or en")->check(CLI::IsMember({"ja", "en"}));
    cli.add_option("--screen", screen, "Screen size WxH (default 540x960)");
    cli.add_option("--safe-area", safeArea, "Safe-area insets L,T,R,B in pixels");
    cli.add_option("--network", o.platform.network, "Force network reachability 0, 1 or 2")->check(CLI::Range(0, 2));
    cli.add_flag("--log", o.log, "Write diagnostic log lines to stderr");
    cli.add_option("--server", o.server,
                   "Game server address (https://host[:port], or http:// on loopback); also KELVARIN_SERVER");
    cli.add_option("--level", o.level, "Course number 1..100 for the Game scene")
        ->check(CLI::Range(1, game::Data::CourseMaxNum));
    cli.add_option("--ball", o.ball, "Ball number 0..35 to play with (kept as the player's choice)")
        ->check(CLI::Range(0, 35));
    cli.add_option("--course-table", o.courseTable,
                   "Play this course table file (the course editor's Data/course110.bin) instead of the shipped one");
    cli.add_flag("--editor", o.editor, "Start in the developer menu, which leads to the course editor");
    cli.add_option("--shots", o.shots, "Play the Game scene with these shots: \"YAW:POWER;...\"");
    cli.add_flag("--print-result", o.printResult, "Print the play's result as one JSON line at the end");
    cli.add_option("--exit-on-scene", o.exitOnScene,
                   "End the run right after the first frame that shows this scene (start-up timing)");
    auto* printSave = cli.add_flag("--print-save", o.printSave, "Print the player's save as JSON and exit");
    cli.add_flag("--reset-save", o.resetSave, "Set the player's save aside (renamed) so the next start is a first run")
        ->excludes(printSave);
    try {
        cli.parse(argc, argv);
        // The numbers are read here, not by CLI11, whose conversions let a value past the
        // type wrap and a NaN slip through a range check.
        if (*framesOpt) {
            if (!ParseWhole(framesText, frames) || frames <= 0) {
                throw CLI::ValidationError("--frames", "'" + framesText + "' is not a positive number of frames");
            }
            o.frames = frames;
        }
        if (*seedOpt) {
            uint64_t value = 0;
            if (!ParseWhole(seed, value)) {
                throw CLI::ValidationError("--seed", "'" + seed + "' is not a whole number from 0 to 2^64-1");
            }
            o.seed = value;
        }
        if (*fixedDtOpt) {
            double dt = 0;
            if (!ParseSeconds(fixedDt, dt) || !(dt >= 1e-4 && dt <= 1.0)) {
                throw CLI::ValidationError("--fixed-dt", "'" + fixedDt + "' is not a number of seconds from 1e-4 to 1");
            }
            o.fixedDt = dt;
        }
        // The folder that will be used is checked whichever way it was named: a missing one
        // would otherwise only show later, as course data that reads as damaged.
        if (o.contentDir) {
            RequireFolder("--content-dir", *o.contentDir);
        } else if (const char* env = std::getenv("KELVARIN_CONTENT_DIR"); env && *env) {
            RequireFolder("KELVARIN_CONTENT_DIR", env);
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
        if (o.shots) {
            std::string error;
            if (!game::ShotBot::ParseShots(*o.shots, error)) throw CLI::ValidationError("--shots", error);
        }
        if (o.editor) {
            if (!o.scene.empty()) throw CLI::ValidationError("--editor", "starts in its own menu; leave out --scene");
            o.scene = "EditorMenu";
        }
        if ((o.shots || o.level || o.ball) && o.scene != "Game") {
            throw CLI::ValidationError("--level/--ball/--shots", "need --scene Game");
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

    if (o.printSave || o.resetSave) {
        const engine::Platform platform(o.platform);
        return o.printSave ? PrintSave(platform.persistentDataPath(), std::cout, std::cerr)
                           : ResetSave(platform.persistentDataPath(), std::cout, std::cerr);
    }

    // The handlers go in before the store opens, so a signal can never find a
    // store that was opened but would not be flushed.
    QuitSignals signals;
    boot::BootOptions b;
    b.contentRoot = FindContent(o, argv0);
    engine::Log::Line("startup", "content from ", b.contentRoot.string());
    b.platform = o.platform;
    b.presentation.headless = o.headless;
    b.presentation.screenshotAt = o.screenshotAt;
    b.presentation.screenshotFile = o.screenshotFile;
    b.seed = o.seed;
    b.checkContent = true;
    // A run without a player opens no browser and touches no clipboard: the calls are recorded.
    b.recordDesktopCalls = o.headless;
    b.firstScene = o.scene.empty() ? kDefaultScene : o.scene;
    b.exitOnCourseError = b.firstScene == "Game";
    b.level = o.level;
    if (o.courseTable) b.courseTable = std::filesystem::path(*o.courseTable);
    b.ball = o.ball;
    b.registerMoreScenes = RegisterShowcaseScenes;
    b.startedAt = o.startedAt;
    // The flag wins over the environment. A headless run stays off the network unless it is
    // pointed at a server, so bots and tests never reach the shipped host.
    b.online.server = o.server;
    if (!b.online.server) {
        if (const char* env = std::getenv("KELVARIN_SERVER"); env && *env) b.online.server = std::string(env);
    }
    b.online.network = !o.headless || b.online.server.has_value();
    boot::Game game(std::move(b));
    if (!game.Start()) {
        std::istringstream lines(game.error());
        for (std::string line; std::getline(lines, line);) std::cerr << "kelvarin: " << line << '\n';
        return game.exitCode();
    }
    engine::World& world = game.world();
    // The bot plays in the first scene; without --frames it stops itself after ten minutes of play.
    if (o.shots) {
        std::string error;
        game.StartShotBot(game::ShotBot::ParseShots(*o.shots, error).value_or(std::vector<game::ShotBot::Shot>{}),
                          o.frames.value_or(game::ShotBot::kFrameLimit),
                          std::max(o.screenshotAt.value_or(0), o.dumpSceneAt.value_or(0)) + 2);
    }

    std::string lastShown;
    while (!world.quitRequested() && !signals.received() && (!o.frames || game.frames() < *o.frames)) {
        // A frame draws the scene that was active when it began: scene loads happen at its end.
        const std::string shown = world.activeSceneName();
        const int64_t frame = game.frames();
        const auto frameStart = std::chrono::steady_clock::now();
        bool dumped = true;
        const bool shownOk = game.Frame(o.fixedDt, [&] {
            if (o.dumpSceneAt && *o.dumpSceneAt == frame) dumped = WriteDump(world, o.dumpSceneFile);
        });
        if (!dumped) {
            game.presentation().SettleAudio();
            std::cerr << "kelvarin: --dump-scene-at: cannot write " << o.dumpSceneFile.string() << '\n';
            return 1;
        }
        if (!shownOk) return 1;
        if (shown != lastShown) {
            engine::Log::Line("frame", "first frame of scene \"", shown, "\": frame ", frame, ", shown at ",
                              MsSince(o.startedAt), " ms, drawn in ", MsSince(frameStart), " ms");
            lastShown = shown;
            if (o.exitOnScene && *o.exitOnScene == shown) break;
        }
    }
    if (!game.Shutdown()) {
        std::cerr << "kelvarin: progress could not be saved in " << game.platform().persistentDataPath().string()
                  << '\n';
    }
    if (o.printResult) std::cout << game::ShotBot::ResultJson(world) << std::endl;
    std::fflush(stdout);
    if (game.session().fatalMessage) {
        std::cerr << "kelvarin: " << *game.session().fatalMessage << '\n';
        return 1;
    }
    return 0;
}

}  // namespace app
