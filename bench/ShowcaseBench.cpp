// What the presentation layer costs, under Xvfb with Mesa's software renderer at
// 540 x 960: CPU time of a frame of the showcase with 300 extra lit pieces and its
// full canvas (mean and 99th percentile, with draw calls per frame), peak memory
// of the game process on that scene, and start-up to the first frame shown. The
// headless frame (layout and events, no drawing) is measured too. "CPU" is the
// main thread's time; process_cpu_ms adds the software renderer's worker threads.
// Needs DISPLAY; the windowed cases report an error without one.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ShowcaseScenes.h"
#include "bench/BenchApp.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

void Percentiles(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["mean_ms"] = sum / ms.size();
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.99))];
}

void ShowcaseFrames(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb (xvfb-run) for the windowed figures");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bench::DataDir dir("kelvarin_bench_showcase_");
    boot::BootOptions o = bench::BenchApp::Options(dir.path, headless);
    o.registerMoreScenes = app::RegisterShowcaseScenes;
    boot::Game game(std::move(o));
    if (!game.Start()) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    engine::World& world = game.world();
    world.LoadSceneImmediate("UIShowcaseLoad");
    world.time().SetTargetFrameRate(-1);  // no pacing: the figure is the work of a frame
    for (int i = 0; i < 10; ++i) game.Frame();
    std::vector<double> ms;
    double drawCalls = 0;
    // CPU of the whole process, the software renderer's threads included.
    auto processCpu = [] {
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        return ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 +
               ru.ru_stime.tv_usec / 1e3;
    };
    const double cpuStart = processCpu();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        drawCalls += world.GetSystem<engine::RenderSystem>()->stats().drawCalls;
    }
    Percentiles(state, ms);
    state.counters["draw_calls"] = drawCalls / std::max<size_t>(1, ms.size());
    state.counters["process_cpu_ms"] = (processCpu() - cpuStart) / std::max<size_t>(1, ms.size());
}

void BM_ShowcaseFrameWindowed(benchmark::State& state) { ShowcaseFrames(state, false); }
BENCHMARK(BM_ShowcaseFrameWindowed)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ShowcaseFrameHeadless(benchmark::State& state) { ShowcaseFrames(state, true); }
BENCHMARK(BM_ShowcaseFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

// Runs the game binary; returns its wall time in seconds and its peak resident memory.
bool RunGame(const std::vector<std::string>& args, double& seconds, double& peakMb) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        std::vector<char*> argv;
        std::string bin = KELVARIN_BINARY;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    peakMb = ru.ru_maxrss / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        double s = 0, mb = 0;
        if (!RunGame({"--scene", "UIShowcase", "--frames", "1"}, s, mb)) {
            state.SkipWithError("the game failed to start");
            return;
        }
        ms.push_back(s * 1000);
    }
    Percentiles(state, ms);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PeakMemoryOfLoadedShowcase(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    double peak = 0;
    for (auto _ : state) {
        double s = 0, mb = 0;
        if (!RunGame({"--scene", "UIShowcaseLoad", "--frames", "300"}, s, mb)) {
            state.SkipWithError("the game failed to run");
            return;
        }
        peak = std::max(peak, mb);
    }
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_PeakMemoryOfLoadedShowcase)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
