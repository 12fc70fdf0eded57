// Built-in shapes must wind outwards (the renderer culls by it), stay inside their
// nominal size, and give colliders the same triangles. OBJ files load, and a broken
// one gives a placeholder rather than a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Bitmap.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace {

using engine::Mesh;
using engine::Vec3;
namespace prim = engine::primitives;

// For shapes that are star-shaped about `centre`, every triangle's winding normal
// must point away from it.
int InwardTriangles(const Mesh& m, Vec3 centre) {
    int bad = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area, so a triangle whose corners
        // coincide has no direction to judge and is passed over instead of counted as bad.
        if (glm::length(n) < 1e-9f) continue;
        // A zero dot product counts as bad too, so `centre` must not lie in the plane of one of
        // the faces.
        if (glm::dot(n, (a + b + c) / 3.0f - centre) <= 0) ++bad;
    }
    return bad;
}

// Signed volume by the divergence theorem: positive and equal to the solid's volume
// exactly when a closed mesh winds outwards everywhere.
float SignedVolume(const Mesh& m) {
    double vol = 0;
    const auto& v = m.vertices();
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        const Vec3 a = v[m.indices()[i]].position, b = v[m.indices()[i + 1]].position,
                   c = v[m.indices()[i + 2]].position;
        // Each term is the signed volume of the tetrahedron between the origin and one triangle.
        // Corners (1,0,0), (0,1,0), (0,0,1) give +1/6, and swapping two of them gives -1/6. Over a
        // closed mesh the parts outside the solid cancel out, so the origin need not be inside it.
        vol += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(vol);
}

// Volume also suits shapes with no single point that all faces look away from, such as the torus.
// A patch wound the wrong way shifts the sum by twice its own share.
TEST(Primitives, ClosedShapesEncloseTheirVolumeWoundOutwards) {
    const float pi = 3.14159265f;
    struct Case {
        const char* name;
        Mesh mesh;
        float volume, tolerance;
    };
    // The expected volumes come from the nominal sizes. A rounded box of side 1 with radius 0.5 is
    // a sphere, hence pi/6 for both. The capsule is 2 tall, which leaves a straight middle of
    // height 1 (pi * 0.25) plus two half spheres (pi/6). The quarter pipe is a unit cube less a
    // quarter cylinder of radius 1. Curved shapes get wider tolerances because flat facets only
    // approximate the curve.
    const Case cases[] = {
        {"box", prim::Box(Vec3(1, 2, 3)), 6, 1e-4f},
        {"roundedBox", prim::RoundedBox(Vec3(1), 0.5f, 8), pi / 6, 0.02f},
        {"sphere", prim::Sphere(48, 32), pi / 6, 0.01f},
        {"cylinder", prim::Cylinder(64), pi * 0.25f * 2, 0.01f},
        {"capsule", prim::Capsule(64, 16), pi * 0.25f + pi / 6, 0.015f},
        {"ramp", prim::Ramp(), 0.5f, 1e-4f},
        {"quarterPipe", prim::QuarterPipe(64), 1 - pi / 4, 0.003f},
        {"torus", prim::Torus(0.5f, 0.15f, 96, 48), 2 * pi * pi * 0.5f * 0.15f * 0.15f, 0.005f},
    };
    for (const Case& c : cases) EXPECT_NEAR(SignedVolume(c.mesh), c.volume, c.tolerance) << c.name;
}

TEST(Primitives, ConvexShapesWindOutwardsAndFitTheirSize) {
    struct Case {
        const char* name;
        Mesh mesh;
        Vec3 extents;
    };
    // Extents are half sizes, so the 2 x 1 x 1 rounded box expects (1, 0.5, 0.5).
    const Case cases[] = {
        {"box", prim::Box(), Vec3(0.5f)},
        {"roundedBox", prim::RoundedBox(Vec3(2, 1, 1), 0.2f), Vec3(1, 0.5f, 0.5f)},
        {"sphere", prim::Sphere(), Vec3(0.5f)},
        {"cylinder", prim::Cylinder(), Vec3(0.5f, 1, 0.5f)},
        {"capsule", prim::Capsule(), Vec3(0.5f, 1, 0.5f)},
        {"ramp", prim::Ramp(), Vec3(0.5f)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.mesh.empty()) << c.name;
        // The ramp fills half of its cube and its slope runs through the origin, where the dot
        // product would be about zero. Lowering the centre to y = -0.25 puts it inside the solid.
        // Comparing with a std::string compares the text, not the pointers.
        EXPECT_EQ(InwardTriangles(c.mesh, Vec3(0, c.name == std::string("ramp") ? -0.25f : 0, 0)), 0) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(c.mesh.bounds().extents[k], c.extents[k], 1e-4) << c.name;
        for (const auto& vx : c.mesh.vertices()) EXPECT_NEAR(glm::length(vx.normal), 1.0f, 1e-3) << c.name;
    }
}

TEST(Primitives, PlaneFacesUpAndTorusWindsAwayFromItsCore) {
    const Mesh plane = prim::Plane();
    EXPECT_NEAR(plane.bounds().extents.x, 5, 1e-5);
    // A plane has no inside, so a point one unit below it stands in for the centre: facing away
    // from that point means facing up.
    EXPECT_EQ(InwardTriangles(plane, Vec3(0, -1, 0)), 0);
    // The torus winds away from the ring's core circle.
    const Mesh torus = prim::Torus(0.5f, 0.15f);
    int bad = 0;
    const auto& v = torus.vertices();
    for (size_t i = 0; i < torus.indices().size(); i += 3) {
        const Vec3 a = v[torus.indices()[i]].position, b = v[torus.indices()[i + 1]].position,
                   c = v[torus.indices()[i + 2]].position;
        const Vec3 mid = (a + b + c) / 3.0f;
        // Flattening the centroid to y = 0 and scaling it to the ring radius gives the nearest
        // point on the core circle. A centroid at (0.35, 0, 0), on the hole's side, gives core
        // (0.5, 0, 0) and an outward direction of (-0.15, 0, 0), towards the hole.
        const Vec3 core = glm::normalize(Vec3(mid.x, 0, mid.z)) * 0.5f;
        if (glm::dot(glm::cross(b - a, c - a), mid - core) <= 0) ++bad;
    }
    EXPECT_EQ(bad, 0);
}

TEST(Primitives, CollisionDataMatchesTheRenderTriangles) {
    const Mesh m = prim::Capsule();
    std::vector<Vec3> pos;
    std::vector<uint32_t> idx;
    m.ExtractCollisionData(pos, idx);
    // A size mismatch ends the test here, before pos[7] is read.
    ASSERT_EQ(pos.size(), m.vertices().size());
    // Compared in order, so a collider that reversed the winding would fail as well.
    EXPECT_EQ(idx, m.indices());
    EXPECT_EQ(pos[7], m.vertices()[7].position);
}

TEST(Primitives, ByNameKnowsEveryTemplateShape) {
    for (const char* n :
         {"box", "roundedBox", "sphere", "cylinder", "capsule", "plane", "ramp", "quarterPipe", "torus"}) {
        EXPECT_TRUE(prim::ByName(n).has_value()) << n;
    }
    EXPECT_FALSE(prim::ByName("teapot").has_value());
}

TEST(MeshFile, ObjLoadsAndBrokenFilesGivePlaceholders) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin_mesh_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "quad.obj")
        << "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nvn 0 1 0\nvt 0 0\nf 1/1/1 4/1/1 3/1/1 2/1/1\n";
    // The face names vertices 2 and 9 while the file holds just one.
    std::ofstream(dir / "bad.obj") << "v 0 0 0\nf 1 2 9\n";
    // Normals without uvs, and indices counted back from the end.
    std::ofstream(dir / "relative.obj") << "v 0 0 0\nv 1 0 0\nv 0 0 1\nvn 0 1 0\nf -3//1 -1//1 -2//1\n";
    std::ofstream(dir / "junk.obj") << "\x01\x02 not a mesh at all";
    bool ok = false;
    auto quad = prim::LoadMeshFile(dir / "quad.obj", &ok);
    EXPECT_TRUE(ok);
    // The four-cornered face is split into two triangles.
    EXPECT_EQ(quad->indices().size(), 6u);
    // Mirroring one axis turns a face over, so a loader that mirrors z must also reverse the
    // corner order for the quad to keep facing up, as its normal says.
    EXPECT_EQ(InwardTriangles(*quad, Vec3(0.5f, -1, -0.5f)),
              0);  // z mirrored into the engine's space
    // With three vertices, -3, -1 and -2 stand for vertices 1, 3 and 2, and the -1 after the
    // slashes for the only normal.
    auto rel = prim::LoadMeshFile(dir / "relative.obj", &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(rel->indices().size(), 3u);
    EXPECT_EQ(rel->vertices()[0].normal, Vec3(0, 1, 0));
    // `ok` is still true from the load above, so the first pass also shows that a failed load
    // writes false instead of leaving the flag alone.
    for (const char* f : {"bad.obj", "junk.obj", "missing.obj"}) {
        auto m = prim::LoadMeshFile(dir / f, &ok);
        EXPECT_FALSE(ok) << f;
        ASSERT_TRUE(m);
        EXPECT_FALSE(m->empty()) << f;
    }
    std::filesystem::remove_all(dir);
}

TEST(TextureFile, MissingOrBrokenImagesGiveTheMagentaPlaceholder) {
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin_tex_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "broken.png") << "\x89PNG but nothing more";
    // A real picture just over the area limit: refused before it is decoded.
    ASSERT_TRUE(engine::WriteFileBytes(dir / "huge.png", engine::EncodePng(engine::Bitmap(8200, 2050, 3))));
    // The bitmap loader reports the refusal as an empty result; the texture loader below turns the
    // same refusal into a placeholder.
    EXPECT_FALSE(engine::LoadBitmapFile(dir / "huge.png"));
    for (const char* f : {"broken.png", "missing.png", "huge.png"}) {
        auto t = engine::Texture::Load(dir / f);
        ASSERT_TRUE(t);
        EXPECT_TRUE(t->isPlaceholder()) << f;
        EXPECT_EQ(t->image().At(0, 0), engine::Vec4(1, 0, 1, 1)) << f;
    }
    std::filesystem::remove_all(dir);
}

// Image and mesh files are decoded once per process while unchanged; a broken file is not
// kept, so once mended on disk its next load is the real thing.
TEST(SharedFiles, UnchangedFilesAreDecodedOnceAndMendedOnesAgain) {
    const auto dir = std::filesystem::temp_directory_path() / ("kelvarin_shared_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        engine::WriteFileBytes(dir / "red.png", engine::EncodePng(engine::Bitmap(4, 4, 4, engine::Vec4(1, 0, 0, 1)))));
    auto red = engine::Texture::Load(dir / "red.png");
    EXPECT_FALSE(red->isPlaceholder());
    // This compares pointers: the second load must return the same object, not merely equal
    // pixels.
    EXPECT_EQ(engine::Texture::Load(dir / "red.png"), red);

    std::ofstream(dir / "late.png") << "\x89PNG cut short";
    EXPECT_TRUE(engine::Texture::Load(dir / "late.png")->isPlaceholder());
    // Written over the broken file at the same path, so a remembered failure would show up as a
    // placeholder below.
    ASSERT_TRUE(
        engine::WriteFileBytes(dir / "late.png", engine::EncodePng(engine::Bitmap(2, 2, 4, engine::Vec4(0, 1, 0, 1)))));
    auto late = engine::Texture::Load(dir / "late.png");
    EXPECT_FALSE(late->isPlaceholder());
    EXPECT_EQ(late->image().At(0, 0), engine::Vec4(0, 1, 0, 1));

    std::ofstream(dir / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 3 2\n";
    bool ok = false;
    auto tri = prim::LoadMeshFile(dir / "tri.obj", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(prim::LoadMeshFile(dir / "tri.obj", &ok), tri);
    EXPECT_TRUE(ok);
    std::filesystem::remove(dir / "tri.obj");
    // The new file has two faces, so 6 indices can come only from reading it again; 3 would mean
    // the old mesh was served.
    std::ofstream(dir / "tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 0 1\nv 1 0 1\nf 1 3 2\nf 2 3 4\n";
    auto quad = prim::LoadMeshFile(dir / "tri.obj", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(quad->indices().size(), 6u);
    EXPECT_EQ(tri->indices().size(), 3u) << "a mesh handed out stays as it was";

    EXPECT_EQ(prim::Shared("box"), prim::Shared("box"));
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(prim::Shared("sphere", prim::Detail::Coarse), nullptr);
    EXPECT_LT(prim::Shared("sphere", prim::Detail::Coarse)->indices().size(), prim::Shared("sphere")->indices().size());
    // Sharing must not alter the shape: the shared box has the same indices as one built by name.
    EXPECT_EQ(prim::Shared("box")->indices(), prim::ByName("box")->indices());
    EXPECT_EQ(prim::Shared("teapot"), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(MeshData, IndicesPastTheVerticesAreDropped) {
    // The second triangle names vertex 7 of three. It must go as a whole, leaving 3 indices;
    // dropping only the bad index would leave 5 and break the grouping in threes.
    const Mesh m({{Vec3(0), Vec3(0, 1, 0), {}}, {Vec3(1, 0, 0), Vec3(0, 1, 0), {}}, {Vec3(0, 0, 1), Vec3(0, 1, 0), {}}},
                 {0, 1, 2, 0, 1, 7});
    EXPECT_EQ(m.indices().size(), 3u);
}

TEST(ImageCodec, PngRoundTripsAndJpegEncodes) {
    engine::Bitmap img(5, 3, 3, engine::Vec4(0.2f, 0.4f, 0.6f, 1));
    // The marked pixel sits in the far corner of an image that is not square, so a flip or a
    // mix-up of rows and columns would move it.
    img.Set(4, 2, engine::Vec4(1, 0, 0, 1));
    const auto png = engine::EncodePng(img);
    ASSERT_FALSE(png.empty());
    const auto path = std::filesystem::temp_directory_path() / ("kelvarin_img_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(engine::WriteFileBytes(path, png));
    auto back = engine::LoadBitmapFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->At(4, 2), engine::Vec4(1, 0, 0, 1));
    // The tolerance is wider than one 8-bit step (1/255, about 0.004), while the pure red above
    // must come back exactly.
    EXPECT_NEAR(back->At(0, 0).g, 0.4f, 0.01f);
    EXPECT_FALSE(engine::EncodeJpeg(img, 80).empty());
    EXPECT_FALSE(engine::LoadBitmapFile(path.string() + ".missing"));
    std::filesystem::remove(path);
}

}  // namespace
