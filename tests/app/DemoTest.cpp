/*
 * Checks that the demo scene is deterministic and finishes by itself, first inside the test
 * process and then through the built binary. RunDemo steps a world at a fixed 1/60 s and records a
 * state hash and a ball position per frame, so two runs can be compared frame by frame. The binary
 * tests start a separate process through a shell and judge it by its exit status, its printed
 * report and the JSON dump it writes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DemoReport.h"
#include "app/ShowcaseScenes.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/boot/GameScenes.h"

namespace app {
namespace {

// The demo as the game binary runs it headless: 1/60 s frames until it asks to quit.
struct DemoRun {
    std::vector<uint64_t> hashes;        // physics state after every frame
    std::vector<engine::Vec3> ballPath;  // the ball's position after every frame
    std::vector<std::string> report;
    // Points into the world given to RunDemo, so it is valid only while that world lives.
    const DemoReport* demo = nullptr;
    bool quit = false;
};

// Systems, component types and scenes are registered before the load, which needs them by name.
// The checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
DemoRun RunDemo(engine::World& world) {
    auto& physics = world.AddSystem<engine::PhysicsWorld>();
    engine::RegisterPhysicsComponents(world.componentRegistry());
    boot::RegisterGameScenes(world, "test");
    RegisterShowcaseScenes(world);
    EXPECT_TRUE(world.LoadSceneImmediate("Demo"));
    DemoRun run;
    const engine::Rigidbody* ball = world.Find("Ball")->GetComponent<engine::Rigidbody>();
    // The cap is 25 simulated seconds; a demo that never asks to quit stops there with quit still
    // false.
    for (int frame = 0; frame < 1500 && !world.quitRequested(); ++frame) {
        world.Tick(1.0 / 60.0);
        run.hashes.push_back(physics.StateHash());
        run.ballPath.push_back(ball->position());
    }
    run.quit = world.quitRequested();
    run.demo = world.FindObjectOfType<DemoReport>();
    if (run.demo) run.report = run.demo->ReportLines();
    return run;
}

TEST(DemoSceneTest, TwoRunsFollowIdenticalTrajectoriesAndCrossTheGate) {
    engine::World first, second;
    const DemoRun a = RunDemo(first);
    const DemoRun b = RunDemo(second);
    // Equal lengths come first: the indexing and the memcmp below both read b up to a's size.
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (size_t i = 0; i < a.hashes.size(); ++i) ASSERT_EQ(a.hashes[i], b.hashes[i]) << "diverged at frame " << i;
    // Exactly equal floats, frame by frame, not merely close.
    ASSERT_EQ(std::memcmp(a.ballPath.data(), b.ballPath.data(), a.ballPath.size() * sizeof(engine::Vec3)), 0);
    // Two runs of a ball that never moved would also be identical; this rules that out.
    EXPECT_NE(a.ballPath.front(), a.ballPath.back());
    EXPECT_EQ(a.report, b.report);

    ASSERT_TRUE(a.demo);
    EXPECT_TRUE(a.quit) << "the demo ends the run by itself";
    EXPECT_TRUE(a.demo->rested());
    // 900 frames at 1/60 s are 15 s, so a limit of 12 leaves 3 s to spare.
    EXPECT_LT(a.demo->restTime(), 12.0) << "well inside the 900 frames of scripts/play";
    EXPECT_GT(a.demo->restPosition().z, 0.4f) << "beyond the gate";
    int enters = 0, exits = 0;
    for (const auto& e : a.demo->events()) {
        EXPECT_EQ(e.name, "Gate");
        enters += e.kind == "Enter";
        exits += e.kind == "Exit";
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    ASSERT_FALSE(a.report.empty());
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(a.report.front().rfind("Demo: ball came to rest at (", 0), 0u) << a.report.front();
}

struct Process {
    int status = -1;
    std::string out;
};

// Collects standard output only. The status stays -1 when the pipe cannot be opened or the process
// ends by a signal, so it never equals a normal exit code.
Process RunBinary(const std::string& args) {
    Process p;
    std::string command = "'";
    command.append(KELVARIN_BINARY).append("' ").append(args);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return p;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) p.out.append(buf, n);
    const int raw = pclose(pipe);
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return p;
}

TEST(DemoBinaryTest, HeadlessRunDumpsTheSceneAsJson) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "kelvarin-demo-dump.json";
    // A dump left by an earlier run would otherwise pass for this one's.
    std::filesystem::remove(file);
    const Process p = RunBinary("--headless --scene Demo --frames 30 --dump-scene-at 10 " + file.string());
    ASSERT_EQ(p.status, 0) << p.out;
    EXPECT_NE(p.out.find("Demo: ball still moving at ("), std::string::npos) << p.out;

    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    // With exceptions off, bad input gives a discarded value, which the next line reports.
    const nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(dump.is_discarded()) << "not JSON";
    EXPECT_EQ(dump.at("scene"), "Demo");
    const nlohmann::json* ball = nullptr;
    for (const auto& o : dump.at("objects")) {
        if (o.at("name") == "Ball") ball = &o;
    }
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->at("tag"), "ball");
    const auto& comps = ball->at("components");
    EXPECT_NE(std::find(comps.begin(), comps.end(), "Rigidbody"), comps.end());
    EXPECT_NE(std::find(comps.begin(), comps.end(), "SphereCollider"), comps.end());
    // Index 2 is z, the axis on which the gate lies.
    const auto& v = ball->at("state").at("Rigidbody").at("velocity");
    EXPECT_GT(v.at(2).get<float>(), 0.1f) << "rolling down the ramp at frame 10";
    std::filesystem::remove(file);
}

TEST(DemoBinaryTest, TwoProcessesPrintTheSameReport) {
    const Process a = RunBinary("--headless --scene Demo --frames 900");
    const Process b = RunBinary("--headless --scene Demo --frames 900");
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(b.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("Demo: ball came to rest at ("), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("Demo: trigger Enter 'Gate' at t="), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("Demo: trigger Exit 'Gate' at t="), std::string::npos) << a.out;
}

}  // namespace
}  // namespace app
