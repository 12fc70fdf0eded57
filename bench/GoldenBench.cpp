// The golden determinism run (tests/game/play/GoldenPlay.h: course 100, seven fixed
// shots, headless, start-up included) as a benchmark: the wall time of one play, and
// the run's golden figures (steps, clear tick, trajectory hash) beside it, so a
// benchmark run shows the values GoldenPlayTest checks. Every iteration must give the
// same figures; one that does not is reported as an error.
// Run: build/bin/kelvarin_bench_golden
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tests/game/play/GoldenPlay.h"

namespace {

void BM_GoldenPlay(benchmark::State& state) {
    golden::Result first, r;
    bool same = true;
    for (auto _ : state) {
        r = golden::PlayGolden(KELVARIN_CONTENT_BUILD_DIR);
        if (!r.started) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        if (first.resultJson.empty()) first = r;
        same = same && r.hash == first.hash && r.steps == first.steps && r.clearTick == first.clearTick;
    }
    char label[96];
    std::snprintf(label, sizeof label, "hash 0x%016llx clear tick %lld steps %lld",
                  static_cast<unsigned long long>(r.hash), static_cast<long long>(r.clearTick),
                  static_cast<long long>(r.steps));
    state.SetLabel(label);
    state.counters["clear_tick"] = double(r.clearTick);
    state.counters["steps"] = double(r.steps);
    state.counters["frames"] = double(r.frames);
    state.counters["hits"] = r.hits;
    state.counters["stars"] = r.stars;
    if (!same) state.SkipWithError("two plays of the golden run differed: state leaks between runs");
}
BENCHMARK(BM_GoldenPlay)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
