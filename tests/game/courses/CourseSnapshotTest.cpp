/*
 * Checks the text form of a course layout: CourseBuilder turns its children into snapshot pieces,
 * CourseSnapshot packs them into bytes and Base64, and loading rebuilds the children from
 * templates. A record is a name length byte, the name, and nine floats for local position,
 * rotation and scale, with nine more for a camera pivot. The builder's first tick runs Start,
 * which writes the text in edit mode and loads it otherwise, so mode and text must be set before
 * ticking. Some tests call the write or load method directly and need no tick.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/World.h"
#include "game/courses/CourseBuilder.h"
#include "game/courses/CourseSnapshot.h"
#include "tests/game/courses/TestSupport.h"

namespace {

// Bare component whose registered name matches the "Camera" type in the pivot template's JSON, so
// that template can be built here.
struct Camera : engine::Component {
    std::string TypeName() const override { return "Camera"; }
};

// Provides three templates and a world to build them in. Pole and the camera pivot are tagged
// "CourseObject" and Wall is not, which decides what the builder's object list holds.
class SnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.componentRegistry().Register<Camera>("Camera");
        const auto dir = content.path() / "prefabs/CoursePrefabs";
        coursetest::WriteText(dir / "Pole.json", R"({"name": "Pole", "tag": "CourseObject"})");
        coursetest::WriteText(dir / "Wall.json", R"({"name": "Wall"})");
        // The camera sits two levels down, under Arm, so finding it takes a search through the
        // descendants and not just the direct children.
        coursetest::WriteText(dir / "CourseCameraPivot.json", R"({"name": "CourseCameraPivot", "tag": "CourseObject",
            "children": [{"name": "Arm", "children": [{"name": "Cam", "components": [{"type": "Camera"}]}]}]})");
        world.resources().SetRoot(content.path());
    }
    // Sets mode and text before returning, ahead of the first tick in which Start reads them.
    CourseBuilder& Builder(bool editMode, std::string text = "") {
        auto& go = world.CreateGameObject("Course");
        auto& b = go.AddComponent<CourseBuilder>();
        b.isEditMode = editMode;
        b.testDataString = std::move(text);
        return b;
    }
    // Adds a child with a local pose, the pose a snapshot stores; the name may carry a suffix such
    // as "(Clone)".
    engine::GameObject& Child(CourseBuilder& b, const std::string& name, engine::Vec3 p, engine::Vec3 r,
                              engine::Vec3 s) {
        auto& go = world.CreateGameObject(name, &b.transform());
        go.transform().SetLocalPosition(p);
        go.transform().SetLocalEulerAngles(r);
        go.transform().SetLocalScale(s);
        return go;
    }

    coursetest::TempDir content;
    engine::World world;
};

// One length byte, four letters and 9 * 4 float bytes make 41. Base64 turns each started group of
// three bytes into four characters: 14 groups, 56 characters.
TEST_F(SnapshotTest, OnePoleIs41BytesAnd56Characters) {
    CourseBuilder& b = Builder(true);
    Child(b, "Pole(Clone)", {1, 0, 2}, {0, 0, 0}, {1, 1, 1});
    world.Tick(0.016);  // Start writes the snapshot in edit mode
    ASSERT_EQ(b.outputDataString.size(), 56u);
    auto bytes = CourseSnapshot::Base64Decode(b.outputDataString);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 41u);
    EXPECT_EQ((*bytes)[0], 4);
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 5), "Pole");
    const float want[9] = {1, 0, 2, 0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 9; ++i) {
        float f;
        // The floats start at byte 5, which is not aligned for a float, so the bytes are copied
        // out instead of being read through a cast pointer.
        std::memcpy(&f, bytes->data() + 5 + 4 * i, 4);
        EXPECT_EQ(f, want[i]) << i;
    }
}

TEST_F(SnapshotTest, NoChildrenGiveAnEmptyText) {
    CourseBuilder& b = Builder(true);
    b.OutputCourseData();
    EXPECT_EQ(b.outputDataString, "");
}

TEST_F(SnapshotTest, NamesAreCutBeforeTheFirstBracket) {
    // The cut falls exactly at the first bracket, so "Wall (3)" keeps its trailing space, and a
    // second bracket plays no part.
    for (auto [in, out] : std::vector<std::pair<const char*, const char*>>{
             {"Pole(Clone)", "Pole"}, {"Wall (3)", "Wall "}, {"Jumper(Clone) (2)", "Jumper"}, {"Floor", "Floor"}}) {
        EXPECT_EQ(CourseSnapshot::CutName(in), out);
    }
}

// Whatever the suffix, a piece is kept under its cut name, and the camera pivot is known
// by that cut name (so its camera's transform follows its record).
TEST(CourseSnapshotPiece, CutsTheNameAndFindsTheCameraPivot) {
    struct Case {
        const char* name;
        const char* stored;
        bool camera;
    };
    // "CourseCameraPivot (2)" keeps a space after the cut. The name then no longer equals the
    // pivot's, so the piece counts as one without a camera.
    for (const Case& c : std::vector<Case>{{"Pole(Clone)", "Pole", false},
                                           {"CourseCameraPivot(Clone)", "CourseCameraPivot", true},
                                           {"CourseCameraPivot", "CourseCameraPivot", true},
                                           {"CourseCameraPivot (2)", "CourseCameraPivot ", false},
                                           {"Wall", "Wall", false}}) {
        const SnapshotPiece p = CourseSnapshot::MakePiece(c.name, {1, 2, 3}, {0, 90, 0}, {1, 1, 2});
        EXPECT_EQ(p.name, c.stored) << c.name;
        EXPECT_EQ(p.hasCamera, c.camera) << c.name;
        EXPECT_EQ(p.position, engine::Vec3(1, 2, 3));
        EXPECT_EQ(p.rotation, engine::Vec3(0, 90, 0));
        EXPECT_EQ(p.scale, engine::Vec3(1, 1, 2));
        // MakePiece is given no camera transform, so the camera scale must stay at its default of
        // 1 even for a pivot.
        EXPECT_EQ(p.cameraScale, engine::Vec3(1, 1, 1));
        // The record reads back as the same piece.
        std::string error;
        // A record has no flag for the camera; Decode has to recognise the pivot by its stored
        // name to know that nine more floats follow.
        auto back = CourseSnapshot::Decode(CourseSnapshot::Encode({p}), error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->size(), 1u);
        EXPECT_EQ((*back)[0].name, c.stored);
        EXPECT_EQ((*back)[0].hasCamera, c.camera);
    }
}

// Writing a layout and loading the text on an empty builder gives back the pieces; the
// camera pivot's record carries its camera's local transform as 9 more floats.
TEST_F(SnapshotTest, LayoutRoundTripsWithTheCameraPivot) {
    CourseBuilder& src = Builder(true);
    Child(src, "Pole(Clone)", {1, 0, 2}, {0, 90, 0}, {2, 2, 2});
    auto& pivot = Child(src, "CourseCameraPivot(Clone)", {0, 1, 3}, {0, 45, 0}, {1, 1, 1});
    // Arm keeps its default transform. Only the camera's own local pose is recorded; the Arm of
    // the rebuilt pivot comes from the template.
    auto& arm = world.CreateGameObject("Arm", &pivot.transform());
    auto& cam = world.CreateGameObject("Cam", &arm.transform());
    cam.AddComponent<Camera>();
    cam.transform().SetLocalPosition({0, 5, -10});
    cam.transform().SetLocalEulerAngles({20, 0, 0});
    cam.transform().SetLocalScale({1, 1, 0.5f});
    src.OutputCourseData();
    auto bytes = CourseSnapshot::Base64Decode(src.outputDataString);
    ASSERT_TRUE(bytes);
    // Pole takes 41 bytes. The pivot takes 1 + 17 name letters + 18 * 4 = 90, giving 131 in all.
    EXPECT_EQ(bytes->size(), (1 + 4 + 36) + (1 + 17 + 72));

    // The builder receives a copy of the text, so src writing its snapshot again on the coming
    // tick does not affect it.
    CourseBuilder& dst = Builder(false, src.outputDataString);
    world.Tick(0.016);
    // Children are rebuilt in record order, so index 0 is the Pole and index 1 the pivot.
    ASSERT_EQ(dst.transform().childCount(), 2);
    auto& pole = dst.transform().GetChild(0)->gameObject();
    EXPECT_EQ(pole.name(), "Pole(Clone)");
    EXPECT_EQ(pole.transform().localPosition(), engine::Vec3(1, 0, 2));
    // Angles pass through a rotation and may come back slightly off, so they get a tolerance while
    // position and scale are compared exactly.
    EXPECT_NEAR(pole.transform().localEulerAngles().y, 90, 1e-4);
    EXPECT_EQ(pole.transform().localScale(), engine::Vec3(2, 2, 2));
    auto& rebuilt = dst.transform().GetChild(1)->gameObject();
    EXPECT_EQ(rebuilt.name(), "CourseCameraPivot(Clone)");
    engine::GameObject* rebuiltCam = CourseBuilder::FindCamera(rebuilt);
    ASSERT_NE(rebuiltCam, nullptr);
    EXPECT_EQ(rebuiltCam->name(), "Cam");
    EXPECT_EQ(rebuiltCam->transform().localPosition(), engine::Vec3(0, 5, -10));
    EXPECT_NEAR(rebuiltCam->transform().localEulerAngles().x, 20, 1e-4);
    EXPECT_EQ(rebuiltCam->transform().localScale(), engine::Vec3(1, 1, 0.5f));
    // Both templates carry the "CourseObject" tag, so both pieces are listed.
    EXPECT_EQ(dst.GetCouseObjectList().size(), 2u);
}

TEST_F(SnapshotTest, StartOutsideEditModeReplacesTheOldChildren) {
    std::vector<SnapshotPiece> pieces(1);
    pieces[0].name = "Wall";
    CourseBuilder& b = Builder(false, CourseSnapshot::Encode(pieces));
    Child(b, "Old", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    world.Tick(0.016);
    world.Tick(0.016);
    // After two ticks the old child must have left the child list too, or the count would be 2.
    ASSERT_EQ(b.transform().childCount(), 1);
    EXPECT_EQ(b.transform().GetChild(0)->gameObject().name(), "Wall(Clone)");
    EXPECT_TRUE(b.GetCouseObjectList().empty());  // Wall is not tagged "CourseObject"
}

// A damaged text builds nothing at all and says why.
TEST_F(SnapshotTest, DamagedTextsBuildNothing) {
    std::vector<SnapshotPiece> pieces(2);
    pieces[0].name = "Pole";
    pieces[1].name = "Wall";
    // The raw bytes are needed so that the record can be cut before Base64 is applied; cutting the
    // text itself would test the Base64 check instead.
    const auto good = CourseSnapshot::ToBytes(pieces);
    std::vector<SnapshotPiece> unknown(2);
    unknown[0].name = "Pole";
    unknown[1].name = "Tower";
    std::vector<SnapshotPiece> noCamera(1);
    noCamera[0].name = "CourseCameraPivot";
    // Replaces the pivot template from SetUp with one that has no camera below it, while its
    // record still carries a camera transform.
    coursetest::WriteText(content.path() / "prefabs/CoursePrefabs/CourseCameraPivot.json",
                          R"({"name": "CourseCameraPivot"})");
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // The first case keeps 77 of 82 bytes. Piece 1 starts at byte 41, its floats at 46 and its
    // scale at 70, so only 7 of the scale's 12 bytes remain. In the second, the length byte
    // promises nine letters but two follow. In the last, a letter comes after the fill character.
    const std::vector<Case> cases = {
        {"cut inside the second record",
         CourseSnapshot::Base64Encode(std::vector<uint8_t>(good.begin(), good.end() - 5)),
         "piece 1, byte 70: the text ends inside the local scale"},
        {"cut inside a name", CourseSnapshot::Base64Encode({9, 'P', 'o'}), "runs past the end"},
        {"unknown template", CourseSnapshot::Encode(unknown), "piece 1: no template \"CoursePrefabs/Tower\""},
        {"camera pivot without a camera", CourseSnapshot::Encode(noCamera), "has no camera"},
        {"not Base64", "not*base64!", "not Base64"},
        {"misplaced fill", "QQ=A", "not Base64"},
    };
    for (const Case& c : cases) {
        // Loading is called directly, without a tick, so the result and error belong to this one
        // call. Each case has its own builder, which keeps the child count separate.
        CourseBuilder& b = Builder(false, c.text);
        EXPECT_FALSE(b.LoadCourseData()) << c.what;
        EXPECT_NE(b.lastError().find(c.message), std::string::npos) << c.what << ": " << b.lastError();
        // The unknown template is piece 1, after a valid Pole, so zero children shows that the
        // Pole was not built either.
        EXPECT_EQ(b.transform().childCount(), 0) << c.what;
    }
    CourseBuilder& empty = Builder(false, "");
    empty.listCourseObjects.push_back(&empty.gameObject());
    EXPECT_TRUE(empty.LoadCourseData());
    EXPECT_EQ(empty.listCourseObjects.size(), 1u);  // an empty text leaves the list untouched
}

// One, two and three input bytes cover two, one and no fill characters. The bytes fb ff begin with
// the six-bit values 62 and 63, which the standard alphabet writes as "+" and "/".
TEST(CourseSnapshotBase64, MatchesTheStandardAlphabet) {
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}}) {
        const std::vector<uint8_t> bytes(in.begin(), in.end());
        EXPECT_EQ(CourseSnapshot::Base64Encode(bytes), out);
        // Decoding the empty text must succeed with no bytes; an absent result would not compare
        // equal to an empty vector.
        EXPECT_EQ(CourseSnapshot::Base64Decode(out), bytes);
    }
}

}  // namespace
