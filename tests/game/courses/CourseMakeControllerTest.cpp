/*
 * Builds courses from a table written into a temporary content directory and checks what ends up
 * in the world. A test takes the table from Table(), changes the slot it needs, writes it with
 * Ship and only then calls MakeCourse, which reads that file. An editor controller reads a table
 * saved under the directory given to SetDataPath instead. Some tests create an engine::World of
 * their own, because builds outside the editor pile up in one world.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/courses/CourseTableWriter.h"
#include "game/courses/Support.h"
#include "tests/game/courses/TestSupport.h"

namespace {

using coursetest::Record;
using coursetest::V;

// Gives each test its own content directory and world. After SetUp the templates exist but the
// course table does not, so a build outside the editor fails until the test has called Ship.
class CourseMakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bare stand-ins with each template's name and tag: construction is tested here, the
        // pieces' own components (which need the play library) in the play tests.
        for (std::string_view name : CoursePieces::KnownNames()) {
            // The file name is what a course record refers to, while the JSON name plus "(Clone)"
            // becomes the built object's name. That is why the tests search for names like
            // "Floor(Clone)".
            coursetest::WriteText(content.path() / "prefabs/CoursePrefab" / (std::string(name) + ".json"),
                                  "{\"name\": \"" + std::string(name) + "\", \"tag\": \"" +
                                      std::string(CoursePieces::TagOf(name)) + "\"}");
        }
        world.resources().SetRoot(content.path());
    }

    // A full table whose stored thresholds are nonsense, so the built-in ones show.
    static MySerializedData Table() {
        MySerializedData t;
        for (int i = 0; i < 110; ++i) {
            // Record i carries courseLevel i, so slot and level agree until a test changes one.
            // Tests rely on the piece order: 0 is StartPiece, 1 Floor, 2 Hole, 3 CameraTarget.
            auto cd = Record(i, {"StartPiece", "Floor", "Hole", "CameraTarget"});
            cd->clearStar3 = cd->clearStar2 = cd->clearStar1 = cd->gameOver = 99;
            cd->courseType = 5;
            t.courseDataList.Add(cd);
        }
        return t;
    }
    // Overwrites the table file, so later changes to t have no effect on a build until it is
    // shipped again.
    void Ship(const MySerializedData& t) {
        coursetest::WriteFile(content.path() / "course110.bin", CourseTableWriter::Write(t));
    }
    // Every call adds another controller object to the fixture's world, so a test that counts
    // objects must create its controller before the first count.
    CourseMakeController& Controller(bool editor = false) {
        return world.CreateGameObject("CourseMakeController").AddComponent<CourseMakeController>(editor);
    }
    size_t CountNamed(const std::string& name) const {
        size_t n = 0;
        // A destroyed object may still be listed, so it is skipped; the comparison adds 0 or 1.
        for (auto* go : world.AllObjects()) n += !go->isDestroyed() && go->name() == name;
        return n;
    }
    size_t LiveObjects() const {
        size_t n = 0;
        for (auto* go : world.AllObjects()) n += !go->isDestroyed();
        return n;
    }

    // Declared before world and therefore destroyed after it, so the directory outlives the world
    // that reads from it.
    coursetest::TempDir content;
    engine::World world;
};

// Slots 3 and 99 both hold a level 99 record and must both give 7, 8, 9 and 11: the row is picked
// by courseLevel, not by slot. A 99 left in any threshold would mean the stored value was kept.
TEST_F(CourseMakeTest, ThresholdsComeFromTheBuiltInTablesByTheRecordsOwnLevel) {
    MySerializedData t = Table();
    t.courseDataList[3]->courseLevel = 99;  // slot 3 holding course 99's record
    Ship(t);
    struct Case {
        int slot;
        int star3, star2, star1, gameOver;
    };
    // Only the first entry names Case; the loop deduces the list's element type from it, so the
    // name has to stay there.
    for (const Case& c :
         {Case{7, 1, 2, 3, 4}, {99, 7, 8, 9, 11}, {3, 7, 8, 9, 11}, {26, 3, 4, 5, 7}, {75, 5, 6, 7, 9}}) {
        auto cd = Controller().MakeCourse(c.slot);
        ASSERT_TRUE(cd) << c.slot;
        EXPECT_EQ(cd->clearStar3, c.star3) << c.slot;
        EXPECT_EQ(cd->clearStar2, c.star2) << c.slot;
        EXPECT_EQ(cd->clearStar1, c.star1) << c.slot;
        EXPECT_EQ(cd->gameOver, c.gameOver) << c.slot;
        EXPECT_EQ(cd->courseType, 5);  // informational, left as stored
    }
}

TEST_F(CourseMakeTest, PiecesStandAtTheirStoredPoseWithTheAgreedNamesAndTags) {
    MySerializedData t = Table();
    CourseData& cd = *t.courseDataList[12];
    // Index 1 is the Floor. Its three angles all differ, so swapped axes would show in the checks
    // below.
    cd.prefabRotationList[1] = V(30, 45, 300);
    cd.prefabScaleList[1] = V(2, 1, 3);
    cd.prefabPositionList[1] = V(1.5f, -0.25f, 8);
    cd.prefabPositionList[1].w = 99;  // carried by the table, no part of the pose
    cd.prefabScaleList[1].w = -7;
    cd.cameraRadius = 14;
    Ship(t);
    auto built = Controller().MakeCourse(12);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->cameraRadius, 14);
    ASSERT_EQ(world.FindGameObjectsWithTag("start").size(), 1u);
    EXPECT_EQ(world.FindWithTag("start")->name(), "StartPiece(Clone)");
    ASSERT_NE(world.Find("CameraTarget(Clone)"), nullptr);
    // Four pieces are built, but StartPiece is tagged "start", which leaves Floor, Hole and
    // CameraTarget.
    EXPECT_EQ(world.FindGameObjectsWithTag("CoursePrefab").size(), 3u);
    engine::GameObject* floor = world.Find("Floor(Clone)");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->transform().position(), engine::Vec3(1.5f, -0.25f, 8));
    EXPECT_EQ(floor->transform().localScale(), engine::Vec3(2, 1, 3));
    const engine::Quat want = engine::EulerToQuat(engine::Vec3(30, 45, 300));
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(floor->transform().rotation(), want)), 1.0f, 1e-6f);
    // Angles are expected in the 0 to 360 form, so 300 must not come back as -60.
    const engine::Vec3 e = floor->transform().eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 300, 1e-3);
}

TEST_F(CourseMakeTest, ChestIsLeftOutOnlyWhenThePlayerOwnsItsItemOutsideTheEditor) {
    // The stand's template is named "S", so its clone cannot be mistaken for the chest when
    // searching by name.
    coursetest::WriteText(content.path() / "prefabs/CoursePrefab/TreasureBoxStand.json", R"({"name": "S"})");
    struct Case {
        int itemNum;
        bool editor;
        bool owned;
        bool placed;
    };
    // In order: no item (-1), so the chest is placed although the check would say owned; item 5
    // owned, left out; item 5 not owned, placed; item 5 owned but in the editor, placed.
    for (const Case& c :
         {Case{-1, false, true, true}, {5, false, true, false}, {5, false, false, true}, {5, true, true, true}}) {
        // A new world per case keeps a chest built in one round from satisfying the search in the
        // next.
        engine::World w;
        w.resources().SetRoot(content.path());
        MySerializedData t = Table();
        CourseData& cd = *t.courseDataList[4];
        cd.itemType = c.itemNum < 0 ? -1 : 0;
        cd.itemNum = c.itemNum;
        // All four lists must grow together, since a record whose lists differ in length is
        // refused.
        for (const char* name : {"TreasureBox", "TreasureBoxStand"}) {
            cd.prefabNameList.Add(name);
            cd.prefabPositionList.Add(V(0, 0, 1));
            cd.prefabRotationList.Add(V(0, 0, 0));
            cd.prefabScaleList.Add(V(1, 1, 1));
        }
        Ship(t);
        coursetest::TempDir data;
        // The editor controller reads its table from this directory, so the changed records have
        // to be saved here as well as shipped.
        if (c.editor) {
            ASSERT_TRUE(Support::SaveSerializedData(data.path(), "course110", t.courseDataList));
        }
        auto& make = w.CreateGameObject("maker").AddComponent<CourseMakeController>(c.editor);
        make.SetDataPath(data.path());
        std::vector<int> asked;
        make.SetItemUnlockCheck([&](int item) {
            asked.push_back(item);
            return c.owned;
        });
        std::vector<std::pair<int, int>> given;
        // Records each chest handed over for setup. The stand must not arrive here, which the name
        // check enforces.
        make.SetChestSetup([&](engine::GameObject& chest, int type, int num) {
            EXPECT_EQ(chest.name(), "TreasureBox(Clone)");
            given.emplace_back(type, num);
        });
        ASSERT_TRUE(make.MakeCourse(4)) << make.lastError();
        const bool placed = w.Find("TreasureBox(Clone)") != nullptr;
        EXPECT_EQ(placed, c.placed) << c.itemNum << " " << c.editor << " " << c.owned;
        EXPECT_EQ(w.Find("S(Clone)") != nullptr, c.placed);  // the name only contains "TreasureBox"
        if (placed) {
            // Exactly one call is expected, carrying the record's own values: (-1, -1) for the
            // first case and (0, 5) for the other placed ones.
            EXPECT_EQ(given, (std::vector<std::pair<int, int>>{{cd.itemType, c.itemNum}}));
        } else {
            EXPECT_TRUE(given.empty());
        }
        // Without an item, or in the editor, the ownership check must not even be consulted.
        if (c.itemNum < 0 || c.editor) {
            EXPECT_TRUE(asked.empty());
        }
    }
}

TEST_F(CourseMakeTest, EditorRebuildLeavesOnlyTheNewCourse) {
    MySerializedData t = Table();
    // Slot 1 has two Walls and no Floor, so leftovers of slot 0 can be told apart from the new
    // pieces.
    t.courseDataList[1] = Record(1, {"StartPiece", "Wall", "Wall", "Hole", "CameraTarget"});
    coursetest::TempDir data;
    ASSERT_TRUE(Support::SaveSerializedData(data.path(), "course110", t.courseDataList));
    auto& make = Controller(true);
    make.SetDataPath(data.path());
    EXPECT_TRUE(CourseMakeController::editorMode(world));
    ASSERT_TRUE(make.MakeCourse(0)) << make.lastError();
    // The rebuild must also clear the ball and the follow camera. Rig gets no tag of its own here
    // and is expected to go together with its tagged child.
    world.CreateGameObject("Ball").SetTag("ball");
    auto& rig = world.CreateGameObject("Rig");
    world.CreateGameObject("FollowCamera", &rig.transform()).SetTag("cam");
    ASSERT_TRUE(make.MakeCourse(1)) << make.lastError();
    EXPECT_EQ(CountNamed("Floor(Clone)"), 0u);
    EXPECT_EQ(CountNamed("Wall(Clone)"), 2u);
    EXPECT_EQ(world.FindGameObjectsWithTag("start").size(), 1u);
    EXPECT_EQ(world.FindWithTag("ball"), nullptr);
    EXPECT_EQ(world.Find("Rig"), nullptr);
    EXPECT_EQ(world.Find("FollowCamera"), nullptr);

    // Outside the editor a second build adds to the first.
    engine::World play;
    play.resources().SetRoot(content.path());
    // The editor builds above used the saved copy; a play build needs the table in the content
    // directory.
    Ship(t);
    auto& inPlay = play.CreateGameObject("maker").AddComponent<CourseMakeController>(false);
    EXPECT_FALSE(CourseMakeController::editorMode(play));
    ASSERT_TRUE(inPlay.MakeCourse(0));
    ASSERT_TRUE(inPlay.MakeCourse(1));
    EXPECT_EQ(play.FindGameObjectsWithTag("start").size(), 2u);
}

TEST_F(CourseMakeTest, EmptyCourseBuildsNothingAndStillHasThresholds) {
    MySerializedData t = Table();
    t.courseDataList[99] = Record(99, {});
    Ship(t);
    auto& make = Controller();
    // Counted after the controller exists, so its own object is in both numbers and any difference
    // would be a built piece.
    const size_t before = LiveObjects();
    auto cd = make.MakeCourse(99);
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->gameOver, 11);
    EXPECT_EQ(LiveObjects(), before);
}

// A bad table, slot, record or template stops the build before anything is made.
TEST_F(CourseMakeTest, DamagedDataFailsWithTheReasonAndBuildsNothing) {
    // damage changes a full table before it is shipped, and message is only a part of the expected
    // error text. The two cases with a wrong slot leave the table intact.
    struct Case {
        const char* what;
        std::function<void(MySerializedData&)> damage;
        int slot;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"slot past the table", [](MySerializedData&) {}, 110, "course 110 is outside the table of 110 slots"},
        {"negative slot", [](MySerializedData&) {}, -1, "outside the table"},
        {"level outside 0..109", [](MySerializedData& t) { t.courseDataList[5]->courseLevel = 200; }, 5,
         "slot 5: courseLevel 200 is outside 0..109"},
        {"lists of different lengths",
         [](MySerializedData& t) { t.courseDataList[5]->prefabScaleList.items.pop_back(); }, 5,
         "slot 5: the piece lists differ in length (4 names, 4 positions, 4 rotations, 3 scales)"},
        {"missing template", [](MySerializedData& t) { t.courseDataList[5]->prefabNameList[2] = "Nope"; }, 5,
         "slot 5 piece 2: no template \"CoursePrefab/Nope\""},
    };
    for (const Case& c : cases) {
        engine::World w;
        w.resources().SetRoot(content.path());
        MySerializedData t = Table();
        c.damage(t);
        Ship(t);
        auto& make = w.CreateGameObject("maker").AddComponent<CourseMakeController>();
        EXPECT_FALSE(make.MakeCourse(c.slot)) << c.what;
        EXPECT_NE(make.lastError().find(c.message), std::string::npos) << c.what << ": " << make.lastError();
        // Only the maker may exist. In the missing template case pieces 0 and 1 are valid, so this
        // also shows that every template is looked up before the first piece is made.
        EXPECT_EQ(w.AllObjects().size(), 1u) << c.what;
    }
    // A table cut short, and no table at all.
    auto bytes = CourseTableWriter::Write(Table());
    // Half the bytes end the table early; the error must name the file and the byte where reading
    // stopped.
    bytes.resize(bytes.size() / 2);
    coursetest::WriteFile(content.path() / "course110.bin", bytes);
    auto& make = Controller();
    EXPECT_FALSE(make.MakeCourse(0));
    EXPECT_NE(make.lastError().find("course110.bin: byte "), std::string::npos) << make.lastError();
    // The same controller is asked again, so lastError must now tell of the absent file and not of
    // the earlier failure.
    std::filesystem::remove(content.path() / "course110.bin");
    EXPECT_FALSE(make.MakeCourse(0));
    EXPECT_NE(make.lastError().find("missing"), std::string::npos) << make.lastError();
    EXPECT_EQ(CourseMakeController::DamagedMessage(false), "The course data is damaged.");
    EXPECT_EQ(CourseMakeController::DamagedMessage(true), "コースデータが壊れています。");
}

}  // namespace
