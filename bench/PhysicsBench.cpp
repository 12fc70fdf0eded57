// One ball rolling over a 2,000-triangle mesh floor among 30 box walls at the game's
// 0.006 s step, driven once through the engine's physics layer and once by bare
// Bullet calls. Prints ns per step of both, their ratio, and simulated seconds per
// wall second (what a course solver running putts headless can expect).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

// Both scenes and the benchmarks that drive them take this one step, so their times per step can
// be compared.
constexpr float kStep = 0.006f;
constexpr float kBallRadius = 0.15f, kBallMass = 0.1f;
// 500 steps of 0.006 s make 3 simulated seconds between checks.
constexpr int kKickEvery = 500;  // steps between checks that the ball still rolls

struct Wall {
    Vec3 center, size;
};

// 40 by 25 cells with two triangles each.
engine::MeshData Floor() { return engine::MakeGridPlane(20.0f, 12.5f, 40, 25); }  // 2,000 triangles

// Four walls around the floor and 26 posts in a staggered grid: 30 boxes.
std::vector<Wall> Walls() {
    // Each wall is 0.2 thick and centred 0.1 beyond the floor's edge, so its inner face is flush
    // with it: 6.35 - 0.1 = 6.25, half of 12.5. A centre height of 0.3 with a height of 0.6 puts
    // the base at y = 0.
    std::vector<Wall> w = {{Vec3(0, 0.3f, -6.35f), Vec3(20, 0.6f, 0.2f)},
                           {Vec3(0, 0.3f, 6.35f), Vec3(20, 0.6f, 0.2f)},
                           {Vec3(-10.1f, 0.3f, 0), Vec3(0.2f, 0.6f, 12.5f)},
                           {Vec3(10.1f, 0.3f, 0), Vec3(0.2f, 0.6f, 12.5f)}};
    for (int i = 0; i < 26; ++i) {
        // Seven posts to a row, with odd rows shifted by 1: i = 9 is column 2 of row 1, so x = -8
        // + 16 * 2 / 6 + 1 = -1.67 and z = -1.5. The fourth row gets the last five posts.
        const float x = -8.0f + 16.0f * static_cast<float>(i % 7) / 6.0f + (i / 7 % 2 ? 1.0f : 0.0f);
        const float z = -4.5f + 3.0f * static_cast<float>(i / 7);
        w.push_back({Vec3(x, 0.3f, z), Vec3(0.4f, 0.6f, 0.4f)});
    }
    return w;
}

// The same deterministic kick in both versions keeps the ball rolling all run long.
Vec3 Kick(int n) {
    // The speed is 3 for every n, and the heading turns by 0.7 rad per kick, starting along +x at
    // n = 0.
    const float a = 0.7f * static_cast<float>(n);
    return Vec3(3.0f * std::cos(a), 0, 3.0f * std::sin(a));
}

struct LayerScene {
    engine::World world;
    // Added by the member initializer, so the physics system is in the world before the
    // constructor body creates any collider.
    engine::PhysicsWorld& physics = world.AddSystem<engine::PhysicsWorld>();
    engine::Rigidbody* ball = nullptr;

    LayerScene() {
        world.time().SetFixedDeltaTime(kStep);
        world.CreateGameObject("Floor").AddComponent<engine::MeshCollider>().SetMesh(Floor());
        for (const Wall& w : Walls()) {
            engine::GameObject& go = world.CreateGameObject("Wall");
            go.transform().SetPosition(w.center);
            go.AddComponent<engine::BoxCollider>().SetSize(w.size);
        }
        engine::GameObject& b = world.CreateGameObject("Ball");
        b.transform().SetPosition(Vec3(0.5f, kBallRadius, 0.5f));
        b.AddComponent<engine::SphereCollider>().SetRadius(kBallRadius);
        ball = &b.AddComponent<engine::Rigidbody>();
        ball->SetMass(kBallMass);
        ball->SetVelocity(Kick(0));
    }
};

// The world is built from pointers to the four objects declared above it, so they must stay ahead
// of it.
struct BareScene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet reads vertices and indices in place through the triangle array, so this copy must
    // outlive the shape and not be resized.
    engine::MeshData mesh = Floor();
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* ball = nullptr;

    // A mass of 0 makes a static body in Bullet, and its inertia then stays zero. The vectors hold
    // pointers, so their growth moves neither shapes nor bodies, and the returned reference stays
    // valid.
    btRigidBody& Add(std::unique_ptr<btCollisionShape> shape, float mass, Vec3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // With no motion state, the body starts from m_startWorldTransform, which is why the
        // position is written there. The raw shape pointer is taken here, before the shape is
        // moved into the vector.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        shapes.push_back(std::move(shape));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    BareScene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Both strides are 12 bytes: three 32-bit indices per triangle and three floats per
        // vertex.
        triangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.triangleCount()), reinterpret_cast<int*>(mesh.indices.data()), 12,
            static_cast<int>(mesh.positions.size()), &mesh.positions.data()->x, 12);
        // The bounding volume tree is built here, outside the timed loop.
        Add(std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true, true), 0, Vec3(0));
        for (const Wall& w : Walls()) {
            // Bullet wants half extents, where the layer's collider is given the full size: a 0.4
            // x 0.6 x 0.4 post becomes 0.2 x 0.3 x 0.2.
            Add(std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f), 0, w.center);
        }
        ball = &Add(std::make_unique<btSphereShape>(kBallRadius), kBallMass, Vec3(0.5f, kBallRadius, 0.5f));
        const Vec3 v = Kick(0);
        ball->setLinearVelocity(btVector3(v.x, v.y, v.z));
    }
};

void Report(benchmark::State& state, int64_t steps) {
    // The library divides a rate counter by the measured time: 1,000,000 steps are 6,000 simulated
    // seconds, which over 2 s gives 3,000.
    state.counters["sim_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(steps) * kStep, benchmark::Counter::kIsRate);
}

void BM_LayerStep(benchmark::State& state) {
    LayerScene s;
    int64_t steps = 0;
    int kicks = 0;
    for (auto _ : state) {
        s.physics.OnFixedStep(s.world, kStep);
        // The speed is read just on every 500th step. Kick(0) was spent in the constructor, so the
        // first one here is Kick(1).
        if (++steps % kKickEvery == 0 && glm::length(s.ball->velocity()) < 1.0f) s.ball->SetVelocity(Kick(++kicks));
    }
    Report(state, steps);
    // The library picks the iteration count, so labels are comparable only between runs of equal
    // length.
    state.SetLabel("state hash " + std::to_string(s.physics.StateHash() % 100000));
}
BENCHMARK(BM_LayerStep);

// Bare Bullet stepping the same scene with the same kicks. With `keepStaticBounds` it
// uses the layer's one world setting that changes the cost: bounds of static objects
// are not recomputed every step.
void RunBareBullet(benchmark::State& state, bool keepStaticBounds) {
    BareScene s;
    if (keepStaticBounds) s.world.setForceUpdateAllAabbs(false);
    int64_t steps = 0;
    int kicks = 0;
    for (auto _ : state) {
        // Passing kStep as the fixed step too gives one full step per call. With Bullet's default
        // of 1/60 s, a call of 0.006 s would step only about every third time.
        s.world.stepSimulation(kStep, 1, kStep);
        if (++steps % kKickEvery == 0 && s.ball->getLinearVelocity().length() < 1.0f) {
            const Vec3 v = Kick(++kicks);
            // Bullet may have put a slow ball to sleep, and setting a velocity does not wake it.
            s.ball->activate(true);
            s.ball->setLinearVelocity(btVector3(v.x, v.y, v.z));
        }
    }
    Report(state, steps);
}

void BM_BareBulletStep(benchmark::State& state) { RunBareBullet(state, false); }
BENCHMARK(BM_BareBulletStep);

void BM_BareBulletStepStaticBoundsKept(benchmark::State& state) { RunBareBullet(state, true); }
BENCHMARK(BM_BareBulletStepStaticBoundsKept);

// The whole engine frame around one physics tick (FixedUpdate pass, events, frame end).
void BM_WorldFrameOneTick(benchmark::State& state) {
    LayerScene s;
    int64_t steps = 0;
    int kicks = 0;
    for (auto _ : state) {
        // The frame time equals the fixed step set in LayerScene, so a frame carries one tick's
        // worth of time.
        s.world.Tick(kStep);
        if (++steps % kKickEvery == 0 && glm::length(s.ball->velocity()) < 1.0f) s.ball->SetVelocity(Kick(++kicks));
    }
    Report(state, steps);
}
BENCHMARK(BM_WorldFrameOneTick);

// Keeps the console output and remembers ns per step of each benchmark: the median
// of repetitions when there are any, else the single run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // Other aggregates, such as mean and standard deviation, are passed over.
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const double ns = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
            // The bare function name, without suffixes such as a repetition count, matches the
            // keys main looks up.
            const std::string& name = r.run_name.function_name;
            if (median) {
                nsPerStep[name] = ns;
                medians.insert(name);
            } else if (!medians.count(name)) {
                nsPerStep[name] = ns;
            }
        }
    }
    std::map<std::string, double> nsPerStep;
    std::set<std::string> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; whatever is left ends the program before a
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& ns = reporter.nsPerStep;
    std::printf("\n");
    for (const auto& [name, value] : ns) {
        // At 2,000 ns per step this is 6,000,000 / 2,000 = 3,000 simulated seconds.
        std::printf("%-34s %9.0f ns per step, %8.0f simulated s per wall s\n", name.c_str(), value,
                    kStep * 1e9 / value);
    }
    const auto layer = ns.find("BM_LayerStep");
    const auto bare = ns.find("BM_BareBulletStep"), kept = ns.find("BM_BareBulletStepStaticBoundsKept");
    // A command-line filter can leave either benchmark out, and its ratio is then not printed. The
    // target is only text: the exit code stays 0 when it is missed.
    if (layer != ns.end() && bare != ns.end()) {
        std::printf("layer / bare Bullet (defaults): %.2fx (target: within 1.3x)\n", layer->second / bare->second);
    }
    if (layer != ns.end() && kept != ns.end()) {
        std::printf("layer / bare Bullet (static bounds kept, like the layer): %.2fx\n", layer->second / kept->second);
    }
    return 0;
}
