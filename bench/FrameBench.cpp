// Cost of the frame loop itself: many active objects with an empty Update, so the
// figure is the engine's per-frame overhead and nothing else.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

struct Empty : engine::Component {
    void Update() override {}
};

void BM_FrameWithObjects(benchmark::State& state) {
    engine::World world;
    world.time().SetFixedDeltaTime(0.006);
    for (int i = 0; i < state.range(0); ++i) world.CreateGameObject("o").AddComponent<Empty>();
    world.Tick(1.0 / 60.0);  // Awake/Start out of the way
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TweensPerFrame(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(static_cast<size_t>(state.range(0)));
    for (auto& v : values) {
        world.tweens().Float([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1e6f).SetLoops(-1);
    }
    for (auto _ : state) world.Tick(1.0 / 60.0);
}
BENCHMARK(BM_TweensPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
