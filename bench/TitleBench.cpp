// The launch and the title's cost. Headless: the wall time from an empty World to the
// first frame of the title (services, "Base", the configuration wait and the fade on the
// virtual clock, the title scene with its backdrop course), and the CPU of a title frame.
// Under Xvfb at 540 x 960 with Mesa's software renderer: the mean and 99th percentile
// main-thread CPU time of a title frame, and of a frame with the level select open.
// Needs DISPLAY for the windowed cases.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "engine/core/World.h"
#include "game/play/HudArt.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/title/TitleController.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using bench::ThreadCpuMs;

struct App : bench::BenchApp {
    explicit App(bool headless) : BenchApp(headless, "kelvarin_bench_title_") {}
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
    bool RunToTitle() {
        world.LoadSceneImmediate("Base");
        while (title() == nullptr && frame < 600) Frame();
        if (title() == nullptr) return false;
        Frame();
        return true;
    }
};

void BM_HeadlessLaunchToFirstTitleFrame(benchmark::State& state) {
    double wall = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        App a(true);
        if (!a.RunToTitle()) {
            state.SkipWithError("the title never came");
            return;
        }
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["wall_ms"] = wall * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessLaunchToFirstTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The title draws the 36 ball pictures of its collection while it starts, inside its
// first frame.
void BM_BallCollectionPictures(benchmark::State& state) {
    for (auto _ : state) {
        for (int n = 0; n < 36; ++n) benchmark::DoNotOptimize(game::HudArt::BallPicture(n));
    }
}
BENCHMARK(BM_BallCollectionPictures)->Unit(benchmark::kMillisecond);

void FrameTimes(benchmark::State& state, bool levelSelect) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the windowed figures");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    App a(false);
    if (!a.presentation) {
        state.SkipWithError(a.error.c_str());
        return;
    }
    if (!a.RunToTitle()) {
        state.SkipWithError("the title never came");
        return;
    }
    a.world.time().SetTargetFrameRate(-1);  // after the launch, which sets 60
    if (levelSelect) a.title()->OnClickPlayButton();
    for (int i = 0; i < 30; ++i) a.Frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const double c0 = ThreadCpuMs();
        a.Frame();
        ms.push_back(ThreadCpuMs() - c0);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["cpu_mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["cpu_p99_ms"] = ms[std::min(ms.size() - 1, size_t(static_cast<double>(ms.size()) * 0.99))];
}

void BM_WindowedTitleFrame(benchmark::State& state) { FrameTimes(state, false); }
BENCHMARK(BM_WindowedTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_WindowedLevelSelectFrame(benchmark::State& state) { FrameTimes(state, true); }
BENCHMARK(BM_WindowedLevelSelectFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
