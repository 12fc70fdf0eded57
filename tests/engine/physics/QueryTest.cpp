/*
 * Checks ray, sphere-cast and overlap queries against small scenes whose distances can be worked
 * out by hand. Each test fills its own PhysicsScene and queries it without running a tick, so new
 * colliders must be visible to queries at once. Single queries give a hit that may be empty, while
 * the All forms and OverlapSphere give lists, with the order checked where it matters. A sphere
 * cast measures how far the centre travels, so a surface met head-on lies one radius further.
 */
#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

TEST(QueryTest, SphereCastHitsAndMisses) {
    struct Case {
        const char* name;
        Vec3 origin;
        float radius, maxDistance;
        uint32_t mask;
        bool queryTriggers;
        const char* expected;  // nearest object hit, nullptr for a miss
        // Travel of the sphere's centre. -1 skips the distance, normal and point checks, because a
        // grazing sphere meets the box's edge and not its flat face.
        float distance;
    };
    // A unit box "Box" at the origin (layer 3) and a trigger "Zone" at z = -2.
    const Case cases[] = {
        {"straight on", Vec3(0, 0, -5), 0.5f, kInfiniteDistance, kAllLayers, false, "Box", 4.0f},
        {"grazing the edge", Vec3(0.95f, 0, -5), 0.5f, kInfiniteDistance, kAllLayers, false, "Box", -1},
        {"passing beside", Vec3(1.05f, 0, -5), 0.5f, kInfiniteDistance, kAllLayers, false, nullptr, 0},
        {"too short", Vec3(0, 0, -5), 0.5f, 3.9f, kAllLayers, false, nullptr, 0},
        {"layer masked out", Vec3(0, 0, -5), 0.5f, kInfiniteDistance, ~(1u << 3), false, nullptr, 0},
        {"triggers asked for", Vec3(0, 0, -5), 0.5f, kInfiniteDistance, kAllLayers, true, "Zone", 2.25f},
        {"starting inside", Vec3(0, 0, 0), 0.5f, kInfiniteDistance, kAllLayers, false, nullptr, 0},
    };
    // Zone stands in front of Box, so queryTriggers alone decides which is nearest. Box's face is
    // at z = -0.5 and the centre stops at -1, 4 from the start; Zone's face at -2.25 stops it at
    // -2.75, after 2.25.
    PhysicsScene s;
    s.Box("Box", Vec3(0, 0, 0), Vec3(1, 1, 1)).gameObject().SetLayer(3);
    s.Box("Zone", Vec3(0, 0, -2), Vec3(2, 2, 0.5f)).SetIsTrigger(true);
    for (const Case& c : cases) {
        const auto hit =
            s.physics.SphereCast(c.origin, c.radius, Vec3(0, 0, 1), c.maxDistance, c.mask, c.queryTriggers);
        if (!c.expected) {
            // The message is evaluated only when the expectation fails, so an empty hit is not
            // dereferenced here.
            EXPECT_FALSE(hit) << c.name << " hit " << hit->collider->gameObject().name();
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->collider->gameObject().name(), c.expected) << c.name;
        if (c.distance >= 0) {
            EXPECT_NEAR(hit->distance, c.distance, 0.01f) << c.name;
            EXPECT_NEAR(hit->normal.z, -1.0f, 0.01f) << c.name;
            EXPECT_NEAR(hit->point.z, c.origin.z + c.distance + c.radius, 0.01f) << c.name;
        }
    }
}

TEST(QueryTest, SphereCastAllReportsEveryColliderOnceNearestFirst) {
    PhysicsScene s;
    s.Box("Near", Vec3(0, 0, 2), Vec3(1, 1, 1));
    s.Box("Far", Vec3(0.4f, 0, 6), Vec3(1, 1, 1));
    s.Box("Around", Vec3(0, 0, 0), Vec3(1, 1, 1));
    // A collider overlapped at the start is listed at distance 0, whereas the single SphereCast
    // above passes over it. Near's face at z = 1.5 less the radius 0.2 gives 1.3.
    const auto hits = s.physics.SphereCastAll(Vec3(0, 0, 0), 0.2f, Vec3(0, 0, 1));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Around");
    EXPECT_EQ(hits[0].distance, 0.0f) << "overlapping at the start";
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Near");
    EXPECT_NEAR(hits[1].distance, 1.3f, 0.01f);
    EXPECT_EQ(hits[2].collider->gameObject().name(), "Far");
}

TEST(QueryTest, RaycastFindsTheNearestSurfaceAndItsTriangle) {
    PhysicsScene s;
    GameObject& ground = s.world.CreateGameObject("Ground");
    ground.transform().SetPosition(Vec3(0, -1, 0));
    ground.AddComponent<MeshCollider>().SetMesh(MakeGridPlane(10, 10, 4, 4));
    Rigidbody& ball = s.Ball("Ball", Vec3(2, 3, 0), 0.5f);
    ball.SetUseGravity(false);

    auto hit = s.physics.Raycast(Vec3(2, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody(), &ball);
    EXPECT_NEAR(hit->point.y, 3.5f, 1e-3f);
    EXPECT_NEAR(hit->distance, 6.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // A hit on a shape that is not a mesh carries no triangle.
    EXPECT_EQ(hit->triangleIndex, -1);

    // The direction has length 2, yet the limit of 20 and the results are in world units. At x =
    // -2 the ray misses the ball and meets the ground after 11.
    hit = s.physics.Raycast(Vec3(-2, 10, 0), Vec3(0, -2, 0), 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->gameObject(), &ground);
    EXPECT_NEAR(hit->point.y, -1.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(hit->normal.y), 1.0f, 1e-3f);
    EXPECT_GE(hit->triangleIndex, 0);
    // A 4 by 4 grid has 16 cells of two triangles, so valid indices are 0 to 31.
    EXPECT_LT(hit->triangleIndex, 32);

    EXPECT_FALSE(s.physics.Raycast(Vec3(-2, 10, 0), Vec3(0, -1, 0), 10.5f)) << "stops short of the ground";
    EXPECT_FALSE(s.physics.Raycast(Vec3(2, 10, 0), Vec3(0, 1, 0))) << "pointing away";
    EXPECT_FALSE(s.physics.Raycast(Vec3(2, 10, 0), Vec3(0, 0, 0))) << "no direction";
    const auto all = s.physics.RaycastAll(Vec3(2, 10, 0), Vec3(0, -1, 0));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].rigidbody(), &ball);
    EXPECT_EQ(&all[1].collider->gameObject(), &ground);
}

// An unbounded query from near the middle of a long world must still reach its far
// end: the world's extent, not the distance to its centre, decides how far a ray goes.
TEST(QueryTest, UnboundedQueriesFromMidWorldReachItsFarEnd) {
    PhysicsScene s;
    s.Box("Strip", Vec3(0, -0.5f, 0), Vec3(2, 1, 30));
    s.Box("Near end", Vec3(0, 0.5f, -14), Vec3(1, 1, 1));
    s.Box("Far end", Vec3(0, 0.5f, 14), Vec3(1, 1, 1));
    // At y = 0.5 the ray and the 0.2 sphere both clear Strip's top face at y = 0, so Strip
    // lengthens the world without getting in the way.
    const Vec3 origin(0, 0.5f, 1);
    for (const Vec3 dir : {Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
        const char* expected = dir.z > 0 ? "Far end" : "Near end";
        SCOPED_TRACE(expected);
        const auto ray = s.physics.Raycast(origin, dir);
        ASSERT_TRUE(ray);
        EXPECT_EQ(ray->collider->gameObject().name(), expected);
        const auto sphere = s.physics.SphereCast(origin, 0.2f, dir);
        ASSERT_TRUE(sphere);
        EXPECT_EQ(sphere->collider->gameObject().name(), expected);
        const auto named = [&](const std::vector<RaycastHit>& hits) {
            return std::any_of(hits.begin(), hits.end(),
                               [&](const RaycastHit& h) { return h.collider->gameObject().name() == expected; });
        };
        EXPECT_TRUE(named(s.physics.RaycastAll(origin, dir)));
        EXPECT_TRUE(named(s.physics.SphereCastAll(origin, 0.2f, dir)));
    }
}

TEST(QueryTest, OverlapSphereListsWhatItTouches) {
    PhysicsScene s;
    BoxCollider& a = s.Box("A", Vec3(0, 0, 0), Vec3(1, 1, 1));
    BoxCollider& b = s.Box("B", Vec3(1.2f, 0, 0), Vec3(1, 1, 1));
    s.Box("C", Vec3(5, 0, 0), Vec3(1, 1, 1));
    b.SetIsTrigger(true);
    // The sphere's centre is 0.1 from A's face at 0.5 and from B's at 0.7. Triggers are included
    // unless the last argument is false, and comparing vectors also fixes the order.
    EXPECT_EQ(s.physics.OverlapSphere(Vec3(0.6f, 0, 0), 0.3f), (std::vector<Collider*>{&a, &b}));
    EXPECT_EQ(s.physics.OverlapSphere(Vec3(0.6f, 0, 0), 0.3f, kAllLayers, false), (std::vector<Collider*>{&a}));
}

}  // namespace
}  // namespace engine::test
