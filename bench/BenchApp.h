// The whole application as the binary starts it (boot::Game: presentation, content,
// scenes, the player's store in a throw-away folder, the application services and the
// play session), for benchmarks that play real scenes headless or in a window.
#pragma once

#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/boot/Boot.h"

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
    boot::Game instance;
    engine::World& world = instance.world();
    boot::Presentation* presentation = nullptr;  ///< null when the start failed (no display)
    std::string error;                           ///< why the start failed
    int64_t frame = 0;

    static boot::BootOptions Options(const std::filesystem::path& d, bool headless) {
        boot::BootOptions o;
        o.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
        o.platform.dataDir = d;
        o.platform.lang = "en";
        o.presentation.headless = headless;
        return o;
    }
    BenchApp(bool headless, const std::string& dataPrefix) : dir(dataPrefix), instance(Options(dir.path, headless)) {
        if (instance.Start()) {
            presentation = &instance.presentation();
        } else {
            error = instance.error();
        }
    }
    /// One frame of 1/60 s.
    void Frame() {
        world.Tick(presentation->BeginFrame(1.0 / 60));
        presentation->EndFrame(frame++);
    }
};

}  // namespace bench
