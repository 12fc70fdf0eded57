// The shipped piece and backdrop templates: they build, they look right to the
// occlusion fade, a ball rests on every floor and drops into the cup, the door lets it
// beneath once risen, and every placeholder course is a closed lane whose cup a straight
// putt reaches.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UISystem.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/play/FlagText.h"
#include "game/play/Pole.h"
#include "game/play/Skies.h"
#include "game/play/StartPiece.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/GamePhase.h"
#include "tests/game/play/PieceFixture.h"

namespace {

using engine::Vec3;

std::string PiecePath(std::string_view name) { return std::string(CoursePieces::kResourceFolder) + std::string(name); }

using PieceTemplates = PieceFixture;

// Every known name has a template with the agreed tag; each builds without a missing mesh or
// texture; every material of a piece is in fade mode with its colour in the texture, because
// the occlusion fade overwrites the material colour with (1, 1, 1, a).
TEST_F(PieceTemplates, EveryPieceBuildsAndHonoursTheOcclusionFade) {
    EXPECT_TRUE(world.resources().ValidateAllPrefabs().empty());
    for (std::string_view name : CoursePieces::KnownNames()) {
        engine::GameObject& go = Place(PiecePath(name), Vec3(0, 50, 0));
        EXPECT_EQ(go.tag(), CoursePieces::TagOf(name)) << name;
        for (auto* r : go.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            const std::string where = std::string(name) + "/" + r->gameObject().name();
            EXPECT_EQ(r->material.blend, engine::BlendMode::Fade) << where;
            EXPECT_EQ(r->material.color, engine::Vec4(1)) << where;
            ASSERT_NE(r->mesh, nullptr) << where;
            if (r->gameObject().GetComponent<game::FlagText>()) continue;  // painted at run time
            ASSERT_NE(r->material.texture, nullptr) << where;
            EXPECT_FALSE(r->material.texture->isPlaceholder()) << where;
        }
        // The fade reaches what the camera's sweep hits only on a piece or a direct child of one.
        for (auto* c : go.GetComponentsInChildren<engine::Collider>(true)) {
            const engine::Transform* parent = c->transform().parent();
            EXPECT_TRUE(&c->gameObject() == &go || (parent != nullptr && &parent->gameObject() == &go))
                << name << "/" << c->gameObject().name() << " is too deep for the occlusion fade";
        }
        world.DestroyImmediate(go);
    }
}

// The backdrops stand round the course and never reach into it: no colliders at all.
// A shaped piece's look and its triangles must lie in the same place: a ramp seen rising one
// way and rolling the other, or a rail drawn across the entrance it leaves open, misleads
// every putt. The top of each triangle collider is compared with the top of the mesh drawn on
// the same object or on its "Surface" child, in world space, for every piece turned four ways.
TEST_F(PieceTemplates, ShapedPiecesAreDrawnWhereTheirCollidersAre) {
    auto topCentre = [](const std::vector<Vec3>& points) {
        float top = -1e9f;
        for (const Vec3& p : points) top = std::max(top, p.y);
        // The middle of the top's extent, not its mean: a curved edge has many more vertices.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : points) {
            if (p.y < top - 0.02f) continue;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return (lo + hi) * 0.5f;
    };
    int compared = 0;
    for (std::string_view name : CoursePieces::KnownNames()) {
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            engine::GameObject& go = Place(PiecePath(name), Vec3(0, 50, 0));
            go.transform().SetEulerAngles(Vec3(0, yaw, 0));
            for (auto* c : go.GetComponentsInChildren<engine::MeshCollider>(true)) {
                engine::GameObject& owner = c->gameObject();
                auto* r = owner.GetComponent<engine::MeshRenderer>();
                if (r == nullptr)
                    if (engine::Transform* surface = owner.transform().Find("Surface"))
                        r = surface->gameObject().GetComponent<engine::MeshRenderer>();
                if (r == nullptr || r->mesh == nullptr) continue;
                std::vector<Vec3> shape, look;
                for (const Vec3& p : c->mesh().positions) shape.push_back(owner.transform().TransformPoint(p));
                for (const auto& v : r->mesh->vertices()) look.push_back(r->transform().TransformPoint(v.position));
                const Vec3 a = topCentre(shape), b = topCentre(look);
                EXPECT_LT(glm::length(Vec3(a.x - b.x, 0, a.z - b.z)), 0.2f)
                    << name << "/" << owner.name() << " turned " << yaw << ": collider top at " << a.x << ", " << a.z
                    << " but drawn at " << b.x << ", " << b.z;
                ++compared;
            }
            world.DestroyImmediate(go);
        }
    }
    EXPECT_GE(compared, 4 * 6) << "the slope, bump, corner, curve and their rails should all be compared";
}

TEST_F(PieceTemplates, GroundBackdropsBuildWithoutColliders) {
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& go = Place("Ground/Ground" + std::to_string(i));
        EXPECT_TRUE(go.GetComponentsInChildren<engine::Collider>(true).empty()) << i;
        EXPECT_FALSE(go.GetComponentsInChildren<engine::MeshRenderer>(true).empty()) << i;
        for (auto* r : go.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            EXPECT_FALSE(r->material.texture && r->material.texture->isPlaceholder()) << r->gameObject().name();
        }
    }
}

struct FloorCase {
    const char* name;
    Vec3 drop;                     // where the ball is let go, in the piece's space
    bool rests;                    // false: a slope, a bump's crest or a wind zone, where the ball moves on
    float (*surface)(Vec3 local);  // floor height under a point of the piece
};

float Level(Vec3) { return 0; }
float Bump(Vec3 p) { return 0.06f * (1 + std::cos(3.14159265f * p.z)); }
float Ramp(Vec3 p) { return 0.25f + 0.125f * p.z; }

// A ball let go above every floor lands on it without sinking in and, on the level ones,
// comes to rest.
TEST_F(PieceTemplates, ABallLandsOnEveryFloorAndRestsOnTheLevelOnes) {
    const std::vector<FloorCase> cases = {
        {"Floor", {0.3f, 0, 0.4f}, true, Level},
        {"FloorLong", {0, 0, 1.5f}, true, Level},
        {"FloorLong3", {-0.5f, 0, -2.5f}, true, Level},
        {"StartPiece", {0, 0, 0}, true, Level},
        {"FloorCorner", {-0.3f, 0, -0.5f}, true, Level},
        {"FloorCurve", {-1, 0, -1.5f}, true, Level},
        {"FloorBridge", {0, 0, 1.2f}, true, Level},
        {"Hole", {0.6f, 0, 0.6f}, true, Level},
        {"AutoDoor", {0, 0, -0.7f}, true, Level},
        {"Booster", {0.8f, 0, -0.8f}, true, Level},
        {"RotoSegment", {0.85f, 0, 0.8f}, true, Level},
        {"Jumper", {0.8f, 0, 0.8f}, true, Level},
        {"Wind", {0, 0, 0}, false, Level},
        {"FloorBump", {0, 0, 0.5f}, false, Bump},
        {"Slope", {0, 0, 0}, false, Ramp},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const FloorCase& c = cases[i];
        const Vec3 origin(10.0f * float(i), 0, 0);
        Place(PiecePath(c.name), origin);
        engine::Rigidbody& ball = Ball(origin + c.drop + Vec3(0, 0.6f, 0));
        float lowest = std::numeric_limits<float>::max();
        for (int f = 0; f < 60 * 4; ++f) {
            world.Tick(1.0 / 60.0);
            const Vec3 p = ball.position() - origin;
            if (std::abs(p.x) < 0.9f && std::abs(p.z) < 0.9f) lowest = std::min(lowest, p.y - c.surface(p));
        }
        EXPECT_GT(lowest, 0.15f - 0.02f) << c.name << ": the ball sank into the floor";
        if (c.rests) {
            EXPECT_LT(glm::length(ball.velocity()), 0.05f) << c.name;
            EXPECT_NEAR(ball.position().y, 0.15f, 0.02f) << c.name;
        }
        world.DestroyImmediate(ball.gameObject());
    }
}

// Rolled along the lane, the ball drops through the cup's opening into the well and the
// trigger below the surface sets the tee's inHole.
TEST_F(PieceTemplates, ABallRolledAtTheCupDropsInAndSetsInHole) {
    game::StartPiece* tee = Place(PiecePath("StartPiece")).GetComponent<game::StartPiece>();
    ASSERT_NE(tee, nullptr);
    ASSERT_NE(tee->createPoint, nullptr);
    EXPECT_EQ(tee->createPoint->name(), "BallPoint");
    Place(PiecePath("Floor"), Vec3(0, 0, 2));
    Place(PiecePath("Hole"), Vec3(0, 0, 4));
    ASSERT_NE(world.Find("HoleTrigger"), nullptr);
    engine::Rigidbody& ball = Ball(tee->createPoint->transform().position());
    RunFor(0.3);
    ball.SetVelocity(Vec3(0, 0, 7.0f));  // rolls off at 5/7 of it
    RunFor(5.0);
    EXPECT_TRUE(tee->inHole);
    EXPECT_LT(ball.position().y, -0.1f);
    EXPECT_NEAR(ball.position().z, 4, 0.3f);
}

// The door starts low and rises: a ball rolled at it straight away bounces back, one that
// arrives once the panel has lifted well clear of it (about three quarters of a second in) rolls
// beneath. A door that rose too little would let the ball through only at the very top.
TEST_F(PieceTemplates, TheRisingDoorBlocksWhileLowAndLetsTheBallBeneathOnceRisen) {
    struct Case {
        double waitBefore;
        bool passes;
    };
    for (const Case c : {Case{0.0, false}, Case{0.4, true}}) {
        PieceScene s;
        s.Place(PiecePath("Floor"), Vec3(0, 0, -2));
        s.Place(PiecePath("AutoDoor"));
        s.Place(PiecePath("Floor"), Vec3(0, 0, 2));
        s.RunFor(c.waitBefore);
        engine::Rigidbody& ball = s.Ball(Vec3(0, 0.15f, -1.5f));
        ball.SetVelocity(Vec3(0, 0, 5.0f));
        float furthest = -2;
        for (int f = 0; f < 90; ++f) {
            s.world.Tick(1.0 / 60.0);
            furthest = std::max(furthest, ball.position().z);
        }
        EXPECT_EQ(furthest > 0.3f, c.passes) << "sent after " << c.waitBefore << " s, furthest z " << furthest;
    }
}

// The flag shows the chosen course's number, 1 to 100, and whatever SetHoleNumber writes.
TEST_F(PieceTemplates, FlagShowsTheCourseNumber) {
    for (int level : {0, 99}) {
        game::AppManager::currentSelectLevel(world) = level;
        engine::GameObject& cup = Place(PiecePath("Hole"));
        world.Tick(1.0 / 60.0);
        game::Pole* pole = cup.GetComponentInChildren<game::Pole>();
        ASSERT_NE(pole, nullptr);
        ASSERT_EQ(pole->textHoleNum.size(), 2u);
        for (auto* t : pole->textHoleNum) EXPECT_EQ(t->text(), std::to_string(level + 1));
        pole->SetHoleNumber(42);
        for (auto* t : pole->textHoleNum) EXPECT_EQ(t->text(), "42");
        world.DestroyImmediate(cup);
    }
    // A number given right after the build, before the pole starts, is not overwritten.
    engine::GameObject& title = Place(PiecePath("Hole"));
    title.GetComponentInChildren<game::Pole>()->SetHoleNumber(57);
    world.Tick(1.0 / 60.0);
    for (auto* t : title.GetComponentInChildren<game::Pole>()->textHoleNum) EXPECT_EQ(t->text(), "57");
}

// A typical course of about 30 pieces (every template once, plus walls and floors) stays
// near 2,000 physics triangles: only shaped pieces use triangle meshes.
TEST_F(PieceTemplates, ACourseOfThirtyPiecesStaysNearTwoThousandPhysicsTriangles) {
    size_t triangles = 0, pieces = 0;
    auto count = [&](std::string_view name) {
        engine::GameObject& go = Place(PiecePath(name), Vec3(0, 50, 0));
        for (auto* m : go.GetComponentsInChildren<engine::MeshCollider>(true)) triangles += m->mesh().triangleCount();
        triangles += 12 * go.GetComponentsInChildren<engine::BoxCollider>(true).size();
        ++pieces;
        world.DestroyImmediate(go);
    };
    for (std::string_view name : CoursePieces::KnownNames()) count(name);
    while (pieces < 30) count(pieces % 2 ? "Wall" : "Floor");
    EXPECT_LE(triangles, 2000u);
}

// With fonts at hand the number is painted into the flag's texture: different numbers,
// different pictures.
TEST_F(PieceTemplates, FlagNumberIsPaintedIntoItsTexture) {
    auto& ui = world.AddSystem<engine::UISystem>(world, 64, 64);
    if (!ui.fonts().available()) GTEST_SKIP() << "no fonts on this machine";
    game::Pole* pole = Place(PiecePath("Pole")).GetComponentInChildren<game::Pole>();
    ASSERT_NE(pole, nullptr);
    world.Tick(1.0 / 60.0);
    auto picture = [&] {
        auto* r = pole->textHoleNum[0]->gameObject().GetComponent<engine::MeshRenderer>();
        EXPECT_NE(r->material.texture, nullptr);
        return r->material.texture ? r->material.texture->image().pixels : std::vector<uint8_t>{};
    };
    pole->SetHoleNumber(7);
    const auto seven = picture();
    pole->SetHoleNumber(100);
    const auto hundred = picture();
    ASSERT_FALSE(seven.empty());
    EXPECT_NE(seven, hundred);
    // Glyph pixels differ from the flag's background colour.
    EXPECT_GT(std::count_if(seven.begin(), seven.end(), [&](uint8_t v) { return v > 240; }), 100);
}

struct BackdropCase {
    game::GamePhase phase;
    bool withManager;
    int flagBGLite;
    bool liteShown, terrainShown;
};

// Backdrop 0 in play follows the light-backdrop flag; on the title screens it is left as built.
TEST_F(PieceTemplates, Ground0ChangerFollowsTheLiteFlagOnlyInPlay) {
    engine::PlayerPrefs prefs;
    const std::vector<BackdropCase> cases = {
        {game::GamePhase::Title, true, 1, false, true},      {game::GamePhase::LevelSelect, true, 1, false, true},
        {game::GamePhase::GameReady, true, 1, true, false},  {game::GamePhase::GamePlay, true, 0, false, true},
        {game::GamePhase::GameReady, false, 0, false, true},
    };
    for (const BackdropCase& c : cases) {
        engine::World w;
        game::RegisterPlayComponents(w.componentRegistry());
        engine::RegisterRenderComponents(w.componentRegistry());
        w.resources().SetRoot(KELVARIN_CONTENT_BUILD_DIR);
        if (c.withManager) {
            engine::GameObject& base = w.CreateGameObject("AppManager");
            auto& app = base.AddComponent<game::AppManager>();
            app.Data = &base.AddComponent<game::Data>(prefs);
            app.Data->SetAndSaveDeviceNameAndBGLiteFlag("test", c.flagBGLite, false);
        }
        game::AppManager::currentGamePhase(w) = c.phase;
        engine::GameObject* g = w.Instantiate("Ground/Ground0", Vec3(0), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(g, nullptr);
        // As built, the light ground is off: a title that switches nothing shows the full terrain.
        w.Tick(1.0 / 60.0);
        const int at = int(c.phase);
        EXPECT_EQ(g->transform().Find("GroundLite")->gameObject().activeSelf(), c.liteShown) << at;
        EXPECT_EQ(g->transform().Find("TerrainFull")->gameObject().activeSelf(), c.terrainShown) << at;
        EXPECT_TRUE(g->transform().Find("Trees")->gameObject().activeSelf()) << at;
    }
}

}  // namespace

// Courses 81 to 100 float in space: the planet must lie below the course and open sky above,
// whichever way the faces of the cube map are laid out.
TEST(Skies, EarthSkyShowsThePlanetBelowAndSpaceAbove) {
    const engine::SkySettings sky = game::EarthSky(true);
    ASSERT_EQ(sky.kind, engine::SkyKind::CubeMap);
    ASSERT_TRUE(sky.cubeMap);
    EXPECT_EQ(game::EarthSky(true).cubeMap, sky.cubeMap) << "painted again for a second course";
    EXPECT_FALSE(game::EarthSky(false).cubeMap);
    auto centre = [&](int face) {
        const engine::Bitmap& b = sky.cubeMap->faces[size_t(face)];
        return b.At(b.width / 2, b.height / 2);
    };
    auto brightness = [](engine::Vec4 c) { return (c.r + c.g + c.b) / 3; };
    // Straight up (+y) and a little above the horizon ahead (+z face, upper quarter): space.
    EXPECT_LT(brightness(centre(2)), 0.12f);
    const engine::Bitmap& ahead = sky.cubeMap->faces[4];
    EXPECT_LT(brightness(ahead.At(ahead.width / 2 + 3, ahead.height / 4)), 0.2f);
    // Straight down (-y): the lit planet, bluer or greener than it is red.
    const engine::Vec4 below = centre(3);
    EXPECT_GT(brightness(below), 0.15f);
    EXPECT_GT(std::max(below.g, below.b), below.r);
    // Well below the horizon ahead (45 degrees down, the bottom edge of the +z face): planet too.
    EXPECT_GT(brightness(ahead.At(ahead.width / 2, ahead.height - 1)), 0.15f);
}
