// The game scene's cost. Headless: a full course played by the shot bot (two putts
// and the clear sequence), as simulated seconds per wall second, scene build included.
// Under Xvfb at 540 x 960 with Mesa's software renderer: the mean and 99th percentile
// main-thread CPU time of a frame of a busy course in the ball view (the busiest
// shipped course, its ground backdrop with trees, the full interface), and the peak
// memory of the game process playing it. Needs DISPLAY for the windowed cases.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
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

#include "bench/BareBulletCourse.h"
#include "bench/BenchApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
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

// The headless frame while the ball rolls, beside two bare Bullet loops at the same step,
// as microseconds per 1/60 s of simulated time, each stepped exactly as the engine steps
// (0.006 s, the ticks a 1/60 s frame owes). BM_HeadlessRollingBallFrame counts only frames
// in which the ball moves (course 2: both putts, until the ball rests or drops).
//  - BM_BareBulletRollingBall, the floor of the cost: one sphere of the game ball's radius,
//    mass and damping on a static plane, kept rolling (x_bare_bullet).
//  - BM_BareBulletRollingOverCourse, like with like: a plain btDiscreteDynamicsWorld with the
//    course's own settings holding every collision shape course 2 builds (the very shape
//    objects, at their poses, triggers as triggers), and the ball started from the state
//    each of the game's rolls started from, for as many frames as that roll lasted
//    (x_bare_course). What the game adds on top is the engine's physics layer (materials
//    per contact, poses to and from transforms, events) and everything that is not physics.
struct BallShape {
    float radius = 0.15f, mass = 0.1f, drag = 0, angularDrag = 0, friction = 0.6f;
};
BallShape gBall;
// One of the game's rolls: the ball's state before its first rolling frame, and its length.
struct Roll {
    bench::BareBulletCourse::BallState start;
    int frames = 0;
};
std::vector<Roll> gRolls;
double gBareUsPerFrame = 0, gBareCourseUsPerFrame = 0;

void BM_HeadlessRollingBallFrame(benchmark::State& state) {
    double rollingWall = 0, rollingCpu = 0;
    int64_t rollingFrames = 0;
    for (auto _ : state) {
        Game g(true);
        game::AppManager::currentSelectLevel(g.world) = 1;
        g.world.LoadSceneImmediate("Game");
        auto& bot = g.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = kCourse2Shots;
        engine::Rigidbody* body = nullptr;
        std::vector<Roll> rolls;
        bool wasRolling = false;
        while (!g.world.quitRequested() && g.frame < 20000) {
            if (body == nullptr) {
                if (engine::GameObject* ball = g.world.FindWithTag("ball")) {
                    body = ball->GetComponent<engine::Rigidbody>();
                    if (auto* sphere = ball->GetComponent<engine::SphereCollider>()) {
                        gBall.radius = sphere->radius() * ball->transform().lossyScale().x;
                        gBall.friction = sphere->material().dynamicFriction;
                    }
                    if (body) {
                        gBall.mass = body->mass();
                        gBall.drag = body->drag();
                        gBall.angularDrag = body->angularDrag();
                    }
                }
            }
            const bool rolling = body != nullptr && glm::length(body->velocity()) > 0.05f;
            if (rolling && !wasRolling) rolls.push_back({bench::BareBulletCourse::StateOf(*body), 0});
            if (rolling) ++rolls.back().frames;
            wasRolling = rolling;
            const auto t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            g.Frame();
            if (rolling) {
                rollingWall += std::chrono::duration<double>(Clock::now() - t0).count();
                rollingCpu += (ThreadCpuMs() - c0) * 1e-3;
                ++rollingFrames;
            }
        }
        gRolls = std::move(rolls);
    }
    // CPU time of the main thread: on a busy machine the wall time also holds the waits for a core.
    const double us = rollingFrames ? rollingCpu * 1e6 / double(rollingFrames) : 0;
    state.counters["rolling_frames"] = double(rollingFrames) / double(state.iterations());
    state.counters["frame_us"] = us;
    state.counters["frame_wall_us"] = rollingFrames ? rollingWall * 1e6 / double(rollingFrames) : 0;
    if (gBareUsPerFrame > 0) state.counters["x_bare_bullet"] = us / gBareUsPerFrame;
    if (gBareCourseUsPerFrame > 0) state.counters["x_bare_course"] = us / gBareCourseUsPerFrame;
    state.counters["real_time_x"] = us > 0 ? (1e6 / 60.0) / us : 0;
}

void BM_BareBulletRollingBall(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // A static plane: Bullet's cheapest ground for a sphere (a box ground goes through its
    // general convex test, several times dearer), so the anchor is the floor of the cost.
    btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
    btDefaultMotionState groundMotion(btTransform::getIdentity());
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, &groundMotion, &groundShape));
    ground.setFriction(gBall.friction);
    world.addRigidBody(&ground);
    btSphereShape ballShape(gBall.radius);
    btVector3 inertia;
    ballShape.calculateLocalInertia(gBall.mass, inertia);
    btDefaultMotionState ballMotion(btTransform(btQuaternion::getIdentity(), btVector3(0, gBall.radius, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(gBall.mass, &ballMotion, &ballShape, inertia));
    ball.setFriction(gBall.friction);
    ball.setRollingFriction(0);
    ball.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&ball);
    constexpr int64_t kStepUs = 6000, kFrameUs = 16667;
    int64_t owed = 0, frames = 0;
    const double c0 = ThreadCpuMs();
    for (auto _ : state) {
        owed += kFrameUs;
        for (; owed >= kStepUs; owed -= kStepUs) {
            // The engine's own damping, v *= 1 / (1 + drag dt), as the layer applies it per step.
            ball.setLinearVelocity(ball.getLinearVelocity() * (1.0f / (1.0f + gBall.drag * 0.006f)));
            ball.setAngularVelocity(ball.getAngularVelocity() * (1.0f / (1.0f + gBall.angularDrag * 0.006f)));
            world.stepSimulation(0.006f, 1, 0.006f);
        }
        // Kept rolling: a push back towards the middle whenever it slows or strays.
        const btVector3 p = ball.getWorldTransform().getOrigin();
        if (ball.getLinearVelocity().length() < 1.0f || p.length() > 30) {
            ball.setLinearVelocity(btVector3(-p.x(), 0, -p.z()).normalized() * 3.0f + btVector3(0.5f, 0, 0.3f));
        }
        ++frames;
    }
    gBareUsPerFrame = (ThreadCpuMs() - c0) * 1e3 / double(frames);
    state.counters["frame_us"] = gBareUsPerFrame;
    state.counters["ball_radius"] = gBall.radius;
    state.counters["ball_mass"] = gBall.mass;
    state.counters["ball_drag"] = gBall.drag;
    world.removeRigidBody(&ball);
    world.removeRigidBody(&ground);
}

void BM_BareBulletRollingOverCourse(benchmark::State& state) {
    if (gRolls.empty()) {
        state.SkipWithError("no roll recorded: run BM_HeadlessRollingBallFrame first");
        return;
    }
    // Course 2 built by the game, past its first frames, so every body is in Bullet; its
    // shapes stay owned by the game, which outlives the bare world.
    Game g(true);
    game::AppManager::currentSelectLevel(g.world) = 1;
    g.world.LoadSceneImmediate("Game");
    for (int i = 0; i < 3; ++i) g.Frame();
    bench::BareBulletCourse bare(g.world);
    if (!bare.ok()) {
        state.SkipWithError("course 2 has no ball");
        return;
    }
    constexpr int64_t kStepUs = 6000, kFrameUs = 16667;
    int64_t frames = 0, steps = 0;
    const double c0 = ThreadCpuMs();
    for (auto _ : state) {
        // One pass over every roll the game made, each from its own start.
        for (const Roll& r : gRolls) {
            bare.Start(r.start);
            int64_t owed = 0;
            for (int f = 0; f < r.frames; ++f) {
                owed += kFrameUs;
                for (; owed >= kStepUs; owed -= kStepUs) {
                    bare.Step();
                    ++steps;
                }
                ++frames;
            }
        }
    }
    gBareCourseUsPerFrame = (ThreadCpuMs() - c0) * 1e3 / double(frames);
    state.counters["frame_us"] = gBareCourseUsPerFrame;
    state.counters["steps_per_frame"] = double(steps) / double(frames);
    state.counters["objects"] = double(bare.objects());
}

// The game run first (it reads the ball's shape and its rolls for the anchors), then the
// anchors, then the game again so its ratios are printed against the anchors of the same run.
BENCHMARK(BM_HeadlessRollingBallFrame)->Name("BM_HeadlessRollingBallFrame/warm")->Iterations(3);
BENCHMARK(BM_BareBulletRollingBall)->Iterations(20000);
BENCHMARK(BM_BareBulletRollingOverCourse)->Iterations(100);
BENCHMARK(BM_HeadlessRollingBallFrame)->Iterations(10);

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
