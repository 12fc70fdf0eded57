// Course table and construction figures: reading and writing the shipped 110-slot
// table, and building its largest course (templates included) in a headless scene.
// Run: build/bin/kelvarin_bench_courses
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"
#include "game/courses/Support.h"
#include "game/play/PlayComponents.h"

namespace {

std::vector<uint8_t> ShippedBytes() {
    std::ifstream in(KELVARIN_CONTENT_BUILD_DIR "/course110.bin", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A headless scene as the game has it: physics and every template component known, so
// the pieces are built with their colliders and behaviours.
std::unique_ptr<engine::World> SceneWorld(const std::filesystem::path& contentRoot) {
    auto world = std::make_unique<engine::World>();
    world->AddSystem<engine::PhysicsWorld>();
    engine::RegisterPhysicsComponents(world->componentRegistry());
    engine::RegisterRenderComponents(world->componentRegistry());
    engine::RegisterUiComponents(world->componentRegistry());
    game::RegisterPlayComponents(world->componentRegistry());
    world->resources().SetRoot(contentRoot);
    return world;
}

MySerializedData ShippedTable() {
    std::string error;
    auto t = CourseTableReader::Read(ShippedBytes(), error);
    if (!t) std::abort();
    return std::move(*t);
}

void BM_ReadShippedTable(benchmark::State& state) {
    const auto bytes = ShippedBytes();
    for (auto _ : state) {
        std::string error;
        auto t = CourseTableReader::Read(bytes, error);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_ReadShippedTable)->Unit(benchmark::kMicrosecond);

// What a course build pays for its table: the resource load, which decodes the file once per
// process and afterwards hands out a private copy while the file is unchanged. Compare with
// BM_ReadShippedTable above, the decode every build paid before.
void BM_LoadShippedTableAgain(benchmark::State& state) {
    engine::ComponentRegistry registry;
    engine::Resources resources(registry);
    resources.SetRoot(KELVARIN_CONTENT_BUILD_DIR);
    if (!Support::GetSerializedDatafromResources(resources, "course110")) std::abort();
    for (auto _ : state) {
        auto t = Support::GetSerializedDatafromResources(resources, "course110");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_LoadShippedTableAgain)->Unit(benchmark::kMicrosecond);

void BM_WriteShippedTable(benchmark::State& state) {
    const MySerializedData table = ShippedTable();
    for (auto _ : state) {
        auto bytes = CourseTableWriter::Write(table);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WriteShippedTable)->Unit(benchmark::kMicrosecond);

// Each build runs in a fresh scene with a cold template cache, as a scene start does:
// load and read the table, check and load the templates, instantiate every piece.
void BM_MakeLargestCourse(benchmark::State& state) {
    const MySerializedData table = ShippedTable();
    int largest = 0;
    for (size_t i = 0; i < table.courseDataList.size(); ++i) {
        if (table.courseDataList[i]->PieceCount() > table.courseDataList[size_t(largest)]->PieceCount()) {
            largest = int(i);
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto world = SceneWorld(KELVARIN_CONTENT_BUILD_DIR);
        auto& make = world->CreateGameObject("maker").AddComponent<CourseMakeController>();
        state.ResumeTiming();
        auto cd = make.MakeCourse(largest);
        if (!cd) state.SkipWithError(make.lastError().c_str());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["pieces"] = double(table.courseDataList[size_t(largest)]->PieceCount());
}
BENCHMARK(BM_MakeLargestCourse)->Unit(benchmark::kMicrosecond);

// The placeholder courses are small; this is a course of 200 pieces of every template
// kind, for the figure real courses will be nearer to.
void BM_MakeCourseOf200Pieces(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvarin-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    std::filesystem::copy(KELVARIN_CONTENT_BUILD_DIR "/prefabs", dir / "prefabs",
                          std::filesystem::copy_options::recursive);
    MySerializedData table = ShippedTable();
    const char* names[] = {"Floor", "Wall", "WallLong", "Slope", "Booster", "Jumper", "Wind", "RotoSegment", "Crate"};
    CourseData& cd = *table.courseDataList[7];
    for (int i = 0; cd.PieceCount() < 200; ++i) {
        Vector3Serializer p, r, sc;
        p.Fill(engine::Vec3(float(i % 10), 0, float(i / 10)));
        r.Fill(engine::Vec3(0, float(i * 15 % 360), 0));
        sc.Fill(engine::Vec3(1, 1, 1));
        cd.prefabNameList.Add(names[i % 9]);
        cd.prefabPositionList.Add(p);
        cd.prefabRotationList.Add(r);
        cd.prefabScaleList.Add(sc);
    }
    const auto bytes = CourseTableWriter::Write(table);
    std::ofstream(dir / "course110.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = SceneWorld(dir);
        auto& make = world->CreateGameObject("maker").AddComponent<CourseMakeController>();
        state.ResumeTiming();
        auto built = make.MakeCourse(7);
        if (!built) state.SkipWithError(make.lastError().c_str());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MakeCourseOf200Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace
