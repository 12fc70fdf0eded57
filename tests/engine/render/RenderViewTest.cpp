// What the render system hands its backend: culled, batched by mesh and material,
// blended pieces far to near, faded-out pieces left out.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// Each test fills a small world, then calls BuildView on the render system and inspects the
// returned RenderView. The backend is null, so nothing is drawn, and the 540 x 960 screen is only
// a size used in calculations. The camera keeps its default transform, which looks along +z from
// the origin, so a piece at z = 10 is in front of it. rs and cam are references into world, so
// world must stay declared above them.
struct ViewFixture : ::testing::Test {
    engine::World world;
    engine::RenderSystem& rs = world.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
    engine::Camera& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();

    // Returns the renderer so that a test can still change its material, layer or enabled state;
    // BuildView reads these when it is called. An unknown shape name fails the test here rather
    // than showing up later as a missing batch.
    engine::MeshRenderer& Add(Vec3 pos, const char* shape = "box") {
        auto& go = world.CreateGameObject("piece");
        go.transform().SetPosition(pos);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        EXPECT_TRUE(r.SetPrimitive(shape));
        return r;
    }
};

TEST_F(ViewFixture, PiecesOutsideTheFrustumAreCulled) {
    Add(Vec3(0, 0, 10));
    Add(Vec3(0, 0, -10));   // behind
    Add(Vec3(500, 0, 10));  // far to the side
    Add(Vec3(0, 0, 5000));  // beyond the far plane
    Add(Vec3(0, 0, 0.1f));  // straddles the near plane: still drawn
    engine::RenderStats stats;
    const engine::RenderView v = rs.BuildView(cam, &stats);
    EXPECT_EQ(stats.visibleRenderers, 2);
    EXPECT_EQ(stats.culledRenderers, 3);
    // Both surviving boxes share the mesh and the default material, so they form one batch with
    // two instances. ASSERT stops the test before the next line indexes an empty list.
    ASSERT_EQ(v.opaque.size(), 1u);
    EXPECT_EQ(v.opaque[0].instances.size(), 2u);
}

TEST_F(ViewFixture, SameMeshAndTextureBatchTogetherWhateverTheColour) {
    auto tex = engine::Texture::Checker(4, 2, Vec4(1), Vec4(0));
    for (int i = 0; i < 6; ++i) Add(Vec3(i - 3.0f, 0, 10)).material.color = Vec4(i / 6.0f, 0, 0, 1);
    for (int i = 0; i < 3; ++i) Add(Vec3(i, 1, 10)).material.texture = tex;
    Add(Vec3(0, -1, 10), "sphere");
    Add(Vec3(1, -1, 10)).material.lit = false;
    const engine::RenderView v = rs.BuildView(cam);
    // Mesh, texture and the lit flag split batches, colour does not: six coloured boxes, three
    // textured ones, one sphere and one unlit box give 4 batches and 11 instances.
    ASSERT_EQ(v.opaque.size(), 4u);
    size_t total = 0;
    for (const auto& b : v.opaque) total += b.instances.size();
    EXPECT_EQ(total, 11u);
    // Relies on batches coming out in the order their first piece was added, and on instances
    // keeping their order within a batch.
    EXPECT_EQ(v.opaque[0].instances.size(), 6u);
    EXPECT_EQ(v.opaque[0].instances[5].color.r, 5 / 6.0f);  // colours travel per instance
}

TEST_F(ViewFixture, BlendedPiecesComeFarToNearAndFadedOutOnesAreSkipped) {
    // The pieces are added at depths 4, 20, 8 and 12, so neither the order of adding nor its
    // reverse could pass for a sort by distance.
    auto& nearGlass = Add(Vec3(0, 0, 4));
    auto& farGlass = Add(Vec3(0, 0, 20));
    auto& faded = Add(Vec3(0, 0, 8));
    auto& half = Add(Vec3(0, 0, 12));
    nearGlass.material.blend = engine::BlendMode::Transparent;
    farGlass.material.blend = engine::BlendMode::Transparent;
    faded.material.blend = engine::BlendMode::Fade;
    faded.material.color.a = 0;
    half.material.blend = engine::BlendMode::Fade;
    half.material.color.a = 0.5f;
    const engine::RenderView v = rs.BuildView(cam);
    EXPECT_TRUE(v.opaque.empty());
    // The near and far glass share mesh and material, yet they must not merge: the half-faded
    // piece at 12 belongs between them, so each piece gets its own batch.
    ASSERT_EQ(v.blended.size(), 3u);
    // Column 3 of the model matrix holds the translation, so its z is the depth the piece was
    // placed at.
    EXPECT_FLOAT_EQ(v.blended[0].instances[0].model[3].z, 20);
    EXPECT_FLOAT_EQ(v.blended[1].instances[0].model[3].z, 12);
    EXPECT_FLOAT_EQ(v.blended[2].instances[0].model[3].z, 4);
}

TEST_F(ViewFixture, ShadowCastersIncludeOffscreenPiecesAndTheMapCoversThem) {
    auto& sun = world.CreateGameObject("sun");
    sun.transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
    sun.AddComponent<engine::Light>();
    Add(Vec3(0, 0, 10));
    Add(Vec3(0, 0, -6));  // behind the camera, may still shade what it sees
    const engine::RenderView v = rs.BuildView(cam);
    ASSERT_TRUE(v.light.enabled);
    EXPECT_NEAR(v.light.direction.y, -1, 1e-5);
    ASSERT_TRUE(v.light.shadows);
    // One batch, as both boxes share a mesh. The piece at z = -6 counts here although the camera
    // cannot see it, because casters are not limited to the camera's frustum.
    ASSERT_EQ(v.shadowCasters.size(), 1u);
    EXPECT_EQ(v.shadowCasters[0].instances.size(), 2u);
    // Points half a unit above the centre of each piece. The map must reach both, so it has to be
    // fitted to the casters and not just to what the camera sees.
    for (Vec3 p : {Vec3(0, 0.5f, 10), Vec3(0, 0.5f, -6)}) {
        // Dividing by w gives normalised device coordinates; a value within -1 to 1 on all three
        // axes lies inside the shadow map, depth included.
        const Vec4 c = v.light.shadowViewProjection * Vec4(p, 1);
        EXPECT_LE(std::abs(c.x / c.w), 1.0f);
        EXPECT_LE(std::abs(c.y / c.w), 1.0f);
        EXPECT_LE(std::abs(c.z / c.w), 1.0f);
    }
}

TEST_F(ViewFixture, SmallOnScreenShapesUseCoarserMeshesAndShadowsTheCoarsest) {
    auto& sun = world.CreateGameObject("sun");
    sun.transform().SetEulerAngles(Vec3(60, 0, 0));
    sun.AddComponent<engine::Light>();
    // About 240, 16 and 2.4 pixels across on this 960-pixel-high screen.
    Add(Vec3(0, 0, 3), "sphere");
    // Size on screen falls with distance: 240 * 3 / 45 = 16 pixels here and 240 * 3 / 300 = 2.4
    // for the next one, so the three spheres land in three different detail levels.
    Add(Vec3(0, 0, 45), "sphere");
    Add(Vec3(0, 0, 300), "sphere");
    // Meshes are compared by pointer below, so this has to be the same shared mesh that the
    // renderers were given.
    const auto full = rs.Primitive("sphere");
    const engine::RenderView v = rs.BuildView(cam);
    ASSERT_EQ(v.opaque.size(), 3u);
    EXPECT_EQ(v.opaque[0].mesh, full);
    const auto& low = v.opaque[1].mesh;
    const auto& coarse = v.opaque[2].mesh;
    EXPECT_LT(low->indices().size(), full->indices().size() / 3);
    EXPECT_LT(coarse->indices().size(), low->indices().size());
    // Detail by screen size does not apply to shadows: even the near sphere casts with the
    // coarsest mesh, which puts all three in one batch.
    ASSERT_EQ(v.shadowCasters.size(), 1u);
    EXPECT_EQ(v.shadowCasters[0].mesh, coarse);
    EXPECT_EQ(v.shadowCasters[0].instances.size(), 3u);
    // A limit of 0 turns the level off, since no size is below it. The 2.4-pixel sphere then falls
    // back to the low mesh and joins the 16-pixel one, leaving batches of one and two.
    rs.settings().coarseBelowPixels = 0;
    const engine::RenderView noCoarse = rs.BuildView(cam);
    ASSERT_EQ(noCoarse.opaque.size(), 2u);
    EXPECT_EQ(noCoarse.opaque[1].mesh, low);
    EXPECT_EQ(noCoarse.opaque[1].instances.size(), 2u);
    // With both limits at 0 all three spheres use the full mesh and share one batch.
    rs.settings().lowDetailBelowPixels = 0;
    EXPECT_EQ(rs.BuildView(cam).opaque.size(), 1u);
}

TEST(CoarseMeshes, RoundedBoxBecomesABoxAndShapesWithoutOneHaveNone) {
    const auto box = engine::primitives::Box();
    const auto coarse = engine::primitives::CoarseByName("roundedBox");
    ASSERT_TRUE(coarse);
    // An equal index count shows that the rounding has gone and only the plain box's triangles are
    // left.
    EXPECT_EQ(coarse->indices().size(), box.indices().size());
    for (const char* name : {"sphere", "cylinder", "capsule", "torus"}) {
        const auto c = engine::primitives::CoarseByName(name);
        const auto low = engine::primitives::LowDetailByName(name);
        const auto full = engine::primitives::ByName(name);
        // Curved shapes have all three levels, and each lookup can come back empty, so they are
        // checked before being dereferenced.
        ASSERT_TRUE(c && low && full) << name;
        EXPECT_LT(c->indices().size(), low->indices().size()) << name;
        // Same size as the shape it stands in for, within a few hundredths of its unit.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c->bounds().extents[axis], full->bounds().extents[axis], 0.03f) << name;
    }
    // Shapes with no coarse version and unknown names both give an empty result, so a caller has
    // to test it before use.
    for (const char* name : {"box", "plane", "ramp", "quarterPipe", "nothing"})
        EXPECT_FALSE(engine::primitives::CoarseByName(name)) << name;
}

TEST_F(ViewFixture, DisabledRenderersAndCulledLayersAreNotDrawn) {
    auto& a = Add(Vec3(0, 0, 10));
    auto& b = Add(Vec3(1, 0, 10));
    a.SetEnabled(false);
    b.gameObject().SetLayer(5);
    // All bits set except bit 5, so the camera sees every layer but the one b was moved to. a is
    // left out for its own reason, being disabled.
    cam.cullingMask = ~(1u << 5);
    EXPECT_TRUE(rs.BuildView(cam).opaque.empty());
    a.SetEnabled(true);
    EXPECT_EQ(rs.BuildView(cam).opaque.size(), 1u);
}

}  // namespace

namespace {

TEST(Particles, BurstsFlyFallAndFadeOutHeadless) {
    engine::World world;
    auto& rs = world.AddSystem<engine::RenderSystem>(nullptr);
    auto& go = world.CreateGameObject("confetti");
    go.transform().SetPosition(engine::Vec3(0, 1, 0));
    auto& burst = go.AddComponent<engine::ParticleBurst>();
    burst.lifetime = 1.0f;
    // A first frame passes before anything is emitted, so the burst does not start on the
    // component's very first tick.
    world.Tick(1.0 / 60);
    burst.Emit(25);
    EXPECT_EQ(burst.aliveCount(), 25);
    // 20 ticks of 1/60 s are a third of the one-second lifetime: long enough to have begun fading,
    // too short to have died.
    for (int i = 0; i < 20; ++i) world.Tick(1.0 / 60);
    auto& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();
    // Level with the emitter and five units back, so that the whole burst is in view.
    cam.transform().SetPosition(engine::Vec3(0, 1, -5));
    const engine::RenderView v = rs.BuildView(cam);
    ASSERT_EQ(v.particles.size(), 25u);
    for (const auto& q : v.particles) {
        EXPECT_LT(q.color.a, 1.0f);     // fading
        EXPECT_GT(q.position.y, 1.0f);  // thrown upwards, not yet fallen back
    }
    // 80 ticks since the burst make about 1.33 s, past the one-second lifetime, so no particle may
    // be left.
    for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60);
    EXPECT_EQ(burst.aliveCount(), 0);
}

}  // namespace
