// The whole application as the binary starts it (presentation, content, scenes, the
// player's store in a throw-away folder, the application services), for benchmarks
// that play real scenes headless or in a window.
#pragma once

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AppStart.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"

namespace bench {

/// CPU time of the calling thread, in milliseconds.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/// A data folder of this process, removed once everything that writes to it is gone.
struct DataDir {
    std::filesystem::path path;
    explicit DataDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()))) {}
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct BenchApp {
    DataDir dir;
    engine::Platform platform;
    std::unique_ptr<engine::PlayerPrefs> prefs;
    engine::World world;
    std::unique_ptr<app::Presentation> presentation;
    std::string error;  ///< why the presentation could not start (no display)
    int64_t frame = 0;

    static engine::PlatformOptions Options(const std::filesystem::path& d) {
        engine::PlatformOptions o;
        o.dataDir = d;
        o.lang = "en";
        return o;
    }
    BenchApp(bool headless, const std::string& dataPrefix) : dir(dataPrefix), platform(Options(dir.path)) {
        app::PresentationOptions o;
        o.headless = headless;
        app::StartApp(world, platform, o, KELVARIN_CONTENT_BUILD_DIR, prefs, presentation, error);
    }
    ~BenchApp() { presentation.reset(); }
    /// One frame of 1/60 s.
    void Frame() {
        world.Tick(presentation->BeginFrame(1.0 / 60));
        presentation->EndFrame(frame++);
    }
};

}  // namespace bench
