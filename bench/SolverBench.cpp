// Course solver figures: the wall time of a whole solve of a one-stroke course (1) and a
// two-stroke course (21) with the same fixed budget, with the plays it simulated and the
// margins it kept, and the plays simulated per second on a short and a long play.
// Run: build/bin/kelvarin_bench_solver   (KELVARIN_SOLVER_BUDGET=SECONDS, default 120)
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BareBulletCourse.h"
#include "engine/core/World.h"
#include "game/boot/Boot.h"
#include "game/play/ShotBot.h"
#include "game/play/TrajectoryHash.h"
#include "tools/course/CourseFork.h"
#include "tools/course/CoursePlay.h"
#include "tools/course/CourseSolver.h"

namespace {

namespace fs = std::filesystem;

double Budget() {
    const char* b = std::getenv("KELVARIN_SOLVER_BUDGET");
    const double v = b != nullptr ? std::atof(b) : 0;
    return v > 0 ? v : 120;
}

// One solve per iteration: the figure is the time to the stored answer, confirmation by
// the game binary left out (it is one more play).
void BM_Solve(benchmark::State& state) {
    const int level = int(state.range(0));
    CourseSolver::Options o;
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;
    o.budgetSeconds = Budget();
    CourseSolver::Report r;
    for (auto _ : state) {
        r = CourseSolver::Solve(level, o);
        benchmark::DoNotOptimize(r.strokes);
    }
    if (!r.solved) state.SkipWithError(r.error.c_str());
    state.counters["strokes"] = r.strokes;
    state.counters["plays"] = r.plays;
    state.counters["plays/s"] = r.seconds > 0 ? r.plays / r.seconds : 0;
    state.counters["yawMargin"] = r.yawMargin;
    state.counters["powerMargin"] = r.powerMargin;
    state.counters["budget_s"] = o.budgetSeconds;
}
BENCHMARK(BM_Solve)->Arg(1)->Arg(21)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The play lines of the per-play rows: a one-shot putt of course 1 and two shots of course 21.
int LevelOf(int64_t arg) { return arg == 1 ? 1 : 21; }
CourseSolver::Shots ShotsOf(int64_t arg) {
    return arg == 1 ? CourseSolver::Shots{{359.0f, 8.1f}} : CourseSolver::Shots{{41.31f, 17.5f}, {7.06f, 5.5f}};
}
fs::path Scratch() {
    const fs::path scratch = fs::temp_directory_path() / ("kelvarin_bench_solver_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    return scratch;
}
double ProcessCpuMs(int who) {
    rusage ru{};
    getrusage(who, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}
// CPU milliseconds per play of each row, by line (1 or 2), for the bare loop's ratios.
std::map<std::string, double> gCpuMsPerPlay;

void CpuCounters(benchmark::State& state, const std::string& row, double cpuMs) {
    const double perPlay = cpuMs / double(state.iterations());
    gCpuMsPerPlay[row + "/" + std::to_string(state.range(0))] = perPlay;
    state.counters["cpu_ms_per_play"] = perPlay;
    state.counters["plays_per_core_s"] = perPlay > 0 ? 1e3 / perPlay : 0;
}

// One play as the search made it before plays were forked: a fresh scene and save, the
// shots, to the end of play.
void BM_Play(benchmark::State& state) {
    const fs::path scratch = Scratch();
    const CourseSolver::Shots shots = ShotsOf(state.range(0));
    const int level = LevelOf(state.range(0));
    int64_t frames = 0;
    const double c0 = ProcessCpuMs(RUSAGE_SELF);
    for (auto _ : state) {
        const auto o = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, shots);
        frames += o.frames;
    }
    CpuCounters(state, "fresh", ProcessCpuMs(RUSAGE_SELF) - c0);
    fs::remove_all(scratch);
    state.SetItemsProcessed(state.iterations());
    state.counters["plays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/play"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_Play)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same plays from a course built once (CourseFork), as the search makes them, one at a
// time (range 1: 1) or as many at once as there are cores (PlayAll). The plays run in
// forked processes, so the time is wall time; the CPU figures add up every process's share
// (the keepers and their plays, counted once they are reaped).
void BM_ForkedPlay(benchmark::State& state) {
    const fs::path scratch = Scratch();
    const CourseSolver::Shots shots = ShotsOf(state.range(0));
    const int level = LevelOf(state.range(0));
    const int atOnce = state.range(1) == 0 ? int(std::max(1u, std::thread::hardware_concurrency())) : 1;
    int64_t frames = 0, plays = 0;
    std::optional<CourseFork> course;
    course.emplace(KELVARIN_CONTENT_BUILD_DIR, scratch, level, atOnce);
    const double self0 = ProcessCpuMs(RUSAGE_SELF), children0 = ProcessCpuMs(RUSAGE_CHILDREN);
    for (auto _ : state) {
        if (atOnce == 1) {
            frames += course->Play(shots).frames;
            ++plays;
        } else {
            for (const auto& o : course->PlayAll(std::vector<CourseSolver::Shots>(size_t(atOnce), shots))) {
                frames += o.frames;
                ++plays;
            }
        }
    }
    if (course->freshPlays() > 0) state.SkipWithError("a play fell back to a fresh one");
    double cpu = ProcessCpuMs(RUSAGE_SELF) - self0;
    course.reset();  // the keepers are reaped, and their CPU counted, here
    cpu += ProcessCpuMs(RUSAGE_CHILDREN) - children0;
    fs::remove_all(scratch);
    CpuCounters(state, atOnce == 1 ? "forked" : "forked_all", cpu * double(state.iterations()) / double(plays));
    state.SetItemsProcessed(plays);
    state.counters["plays/s"] = benchmark::Counter(double(plays), benchmark::Counter::kIsRate);
    state.counters["frames/play"] = double(frames) / double(plays);
    state.counters["at_once"] = atOnce;
}
BENCHMARK(BM_ForkedPlay)
    ->ArgNames({"line", "one_at_a_time"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The anchor: a bare Bullet loop over the same course's collision shapes (BareBulletCourse)
// running the same physics steps as the play: before each frame's steps the ball is put in
// the state the game's ball had then, so every step starts where the game's did. The ratios
// are the rows above against it, per play, in CPU time.
void BM_BareBulletPlay(benchmark::State& state) {
    const fs::path scratch = Scratch();
    const int level = LevelOf(state.range(0));
    struct FrameStart {
        bench::BareBulletCourse::BallState ball;
        int64_t steps;
    };
    std::vector<FrameStart> frames;
    int64_t stepsBefore = 0;
    std::optional<bench::BareBulletCourse::BallState> pending;
    const auto observe = [&](engine::World& world, const game::ShotBot&) {
        const auto* hash = world.GetSystem<game::TrajectoryHash>();
        if (pending && hash != nullptr) frames.push_back({*pending, hash->steps() - stepsBefore});
        pending.reset();
        if (hash != nullptr) stepsBefore = hash->steps();
        if (engine::GameObject* ball = world.FindWithTag("ball"))
            if (const auto* body = ball->GetComponent<engine::Rigidbody>())
                pending = bench::BareBulletCourse::StateOf(*body);
        return true;
    };
    const PlayOutcome o =
        CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, ShotsOf(state.range(0)), observe);
    boot::Game game(CoursePlay::Options(KELVARIN_CONTENT_BUILD_DIR, scratch, level));
    if (!game.Start()) {
        state.SkipWithError("the course could not be built");
        return;
    }
    game.Frame();
    bench::BareBulletCourse bare(game.world());
    if (!bare.ok()) {
        state.SkipWithError("the course has no ball");
        return;
    }
    int64_t steps = 0;
    const double c0 = ProcessCpuMs(RUSAGE_SELF);
    for (auto _ : state) {
        for (const FrameStart& f : frames) {
            bare.Start(f.ball);
            for (int64_t i = 0; i < f.steps; ++i) bare.Step();
            steps += f.steps;
        }
    }
    const double perPlay = (ProcessCpuMs(RUSAGE_SELF) - c0) / double(state.iterations());
    fs::remove_all(scratch);
    state.counters["cpu_ms_per_play"] = perPlay;
    state.counters["steps/play"] = double(steps) / double(state.iterations());
    state.counters["game_steps/play"] = double(o.steps);
    const std::string line = std::to_string(state.range(0));
    for (const char* row : {"fresh", "forked", "forked_all"}) {
        const auto it = gCpuMsPerPlay.find(std::string(row) + "/" + line);
        if (it != gCpuMsPerPlay.end() && perPlay > 0) state.counters[std::string("x_") + row] = it->second / perPlay;
    }
}
BENCHMARK(BM_BareBulletPlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
