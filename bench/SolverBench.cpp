// Course solver figures: the wall time of a whole solve of a one-stroke course (1) and a
// two-stroke course (21) with the same fixed budget, with the plays it simulated and the
// margins it kept, and the plays simulated per second on a short and a long play.
// Run: build/bin/kelvarin_bench_solver   (KELVARIN_SOLVER_BUDGET=SECONDS, default 120)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

// One play as the search makes it: a fresh scene and save, the shots, to the end of play.
void BM_Play(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / ("kelvarin_bench_solver_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const CourseSolver::Shots shots =
        state.range(0) == 1 ? CourseSolver::Shots{{359.0f, 8.1f}} : CourseSolver::Shots{{41.31f, 17.5f}, {7.06f, 5.5f}};
    const int level = state.range(0) == 1 ? 1 : 21;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto o = CoursePlay::Play(KELVARIN_CONTENT_BUILD_DIR, scratch, level, shots);
        frames += o.frames;
    }
    fs::remove_all(scratch);
    state.SetItemsProcessed(state.iterations());
    state.counters["plays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/play"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_Play)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same plays from a course built once (CourseFork), as the search now makes them. The
// play runs in a child process, so the figure is wall time (this process only waits).
void BM_ForkedPlay(benchmark::State& state) {
    const fs::path scratch = fs::temp_directory_path() / ("kelvarin_bench_solver_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const CourseSolver::Shots shots =
        state.range(0) == 1 ? CourseSolver::Shots{{359.0f, 8.1f}} : CourseSolver::Shots{{41.31f, 17.5f}, {7.06f, 5.5f}};
    const int level = state.range(0) == 1 ? 1 : 21;
    int64_t frames = 0;
    {
        CourseFork course(KELVARIN_CONTENT_BUILD_DIR, scratch, level);
        for (auto _ : state) {
            const auto o = course.Play(shots);
            frames += o.frames;
        }
        if (course.freshPlays() > 0) state.SkipWithError("a play fell back to a fresh one");
    }
    fs::remove_all(scratch);
    state.SetItemsProcessed(state.iterations());
    state.counters["plays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames/play"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_ForkedPlay)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
