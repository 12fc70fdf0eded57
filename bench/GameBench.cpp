// The game scene's cost. Headless: a full course played by the shot bot (two putts
// and the clear sequence), as simulated seconds per wall second, scene build included.
// Under Xvfb at 540 x 960 with Mesa's software renderer: the mean and 99th percentile
// main-thread CPU time of a frame of a busy course in the ball view (the busiest
// shipped course, its ground backdrop with trees, the full interface), and the peak
// memory of the game process playing it. Needs DISPLAY for the windowed cases.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The busiest shipped course: the most pieces, of the most kinds, with a tree backdrop.
constexpr int kBusyCourse = 35;
// Course 2 cleared in two putts: a short one, then one that drops.
const std::vector<game::ShotBot::Shot> kCourse2Shots = {{0, 0.3f}, {0, 12.5f}};

using bench::ThreadCpuMs;

// The application with the game's session system, past the first-play help, unthrottled.
struct Game : bench::BenchApp {
    explicit Game(bool headless) : BenchApp(headless, "kelvarin_bench_game_") {
        if (!presentation) return;
        game::AppManager::Instance(world)->Data->SetCourseScore(0, 2);  // no first-play help
        world.time().SetTargetFrameRate(-1);
    }
};

// sim_s_per_wall_s: the play itself, from the first frame to the clear panel;
// steady_sim_s_per_wall_s: the same without the first two frames, where the course is
// built and every label is first drawn (the scene's per-frame work);
// with_start_sim_s_per_wall_s: with the services and the scene built first, as a process does.
void BM_HeadlessFullCourse(benchmark::State& state) {
    double simulated = 0, wall = 0, wallWithStart = 0, steadySim = 0, steadyWall = 0;
    bool cleared = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Game g(true);
        game::AppManager::currentSelectLevel(g.world) = 1;
        g.world.LoadSceneImmediate("Game");
        auto& bot = g.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = kCourse2Shots;
        const auto t1 = Clock::now();
        g.Frame();
        g.Frame();
        const auto tSteady = Clock::now();
        const double simAtSteady = g.world.time().time();
        while (!g.world.quitRequested() && g.frame < 20000) g.Frame();
        const auto t2 = Clock::now();
        simulated += g.world.time().time();
        steadySim += g.world.time().time() - simAtSteady;
        steadyWall += std::chrono::duration<double>(t2 - tSteady).count();
        wall += std::chrono::duration<double>(t2 - t1).count();
        wallWithStart += std::chrono::duration<double>(t2 - t0).count();
        cleared = cleared && g.world.FindObjectOfType<game::GameController>()->flagGameClear;
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["steady_sim_s_per_wall_s"] = steadySim / steadyWall;
    state.counters["with_start_sim_s_per_wall_s"] = simulated / wallWithStart;
    state.counters["frame_us"] = wall * 1e6 / (simulated * 60);
    state.counters["sim_s_per_play"] = simulated / state.iterations();
    if (!cleared) state.SkipWithError("the shots no longer clear course 2");
}
BENCHMARK(BM_HeadlessFullCourse)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowedBusyCourseFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the windowed figures");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Game g(false);
    if (!g.presentation) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    game::AppManager::currentSelectLevel(g.world) = kBusyCourse;
    g.world.LoadSceneImmediate("Game");
    for (int i = 0; i < 30; ++i) g.Frame();
    std::vector<double> ms;
    for (auto _ : state) {
        const double c0 = ThreadCpuMs();
        g.Frame();
        ms.push_back(ThreadCpuMs() - c0);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["cpu_mean_ms"] = sum / ms.size();
    state.counters["cpu_p99_ms"] = ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))];
}
BENCHMARK(BM_WindowedBusyCourseFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PeakMemoryOfBusyCourse(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("kelvarin_bench_mem_" + std::to_string(::getpid()));
    double peak = 0;
    for (auto _ : state) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::string bin = KELVARIN_BINARY, a1 = "--scene", a2 = "Game", a3 = "--level",
                        a4 = std::to_string(kBusyCourse + 1), a5 = "--frames", a6 = "300", a7 = "--data-dir",
                        a8 = data.string();
            char* argv[] = {bin.data(), a1.data(), a2.data(), a3.data(), a4.data(),
                            a5.data(),  a6.data(), a7.data(), a8.data(), nullptr};
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execv(bin.c_str(), argv);
            _exit(127);
        }
        int status = 0;
        rusage ru{};
        wait4(pid, &status, 0, &ru);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game failed to run");
            break;
        }
        peak = std::max(peak, ru.ru_maxrss / 1024.0);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    state.counters["peak_rss_MB"] = peak;
}
BENCHMARK(BM_PeakMemoryOfBusyCourse)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
