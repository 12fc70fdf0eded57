// Saving, swapping and loading in the course editor: the record built from the fields
// and the scene, the 110-slot fill rules, the swap rules, and every refusal, each
// checked against the table file the editor leaves behind.
#include <fstream>

#include "engine/ui/Text.h"
#include "game/play/TreasureBoxScript.h"
#include "tests/game/courses/TestSupport.h"
#include "tests/tools/editor/EditorFixture.h"
#include "tools/editor/CourseTableEdit.h"

namespace {

using editortest::EditorScene;

// Files are compared byte for byte, so even a refusal that rewrote the same records in another
// form would show as a change.
std::vector<uint8_t> Bytes(const std::filesystem::path& p) { return coursetest::ReadFile(p); }

// For "Jumper(Clone) (2)", RemoveCloneStrings leaves "Jumper (2)", while PieceName also drops the
// number and gives "Jumper". Repeated marks, as in "Floor(Clone)(Clone)", must all go.
TEST(CourseTableEditTest, PieceNamesDropCloneMarksAndNumbering) {
    struct Case {
        const char* object;
        const char* piece;  // as a course piece (CoursePrefab)
        const char* tee;    // as the tee: only the clone marks go
    };
    const Case cases[] = {
        {"Jumper(Clone) (2)", "Jumper", "Jumper (2)"},      {"TreasureBox(Clone)", "TreasureBox", "TreasureBox"},
        {"StartPiece (2)", "StartPiece", "StartPiece (2)"}, {"Wall (3)", "Wall", "Wall (3)"},
        {"Floor(Clone)(Clone)", "Floor", "Floor"},          {"FloorLong", "FloorLong", "FloorLong"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CourseTableEdit::PieceName(c.object), c.piece) << c.object;
        EXPECT_EQ(CourseTableEdit::RemoveCloneStrings(c.object), c.tee) << c.object;
    }
}

// With no table to edit, a save puts the same course in all 110 slots, so each record carries the
// typed index 5, not its own slot number.
TEST_F(EditorScene, SavingWithNoFileMakesA110SlotTableOfTheCourse) {
    LayOutSmallCourse();
    FillFields(5, 2);
    ASSERT_FALSE(std::filesystem::exists(tablePath()));
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table) << ed->lastMessage();
    ASSERT_EQ(table->courseDataList.size(), 110u);
    for (const auto& cd : table->courseDataList.items) {
        EXPECT_EQ(cd->courseLevel, 5);
        EXPECT_EQ(cd->courseType, 2);
        ASSERT_EQ(cd->PieceCount(), 4u);  // the camera target the scene starts with is a piece too
        EXPECT_EQ(cd->prefabNameList[0], "StartPiece");
    }
    const CourseData& cd = *table->courseDataList[0];
    EXPECT_EQ(cd.prefabNameList[3], "Hole");
    EXPECT_EQ(cd.prefabPositionList[3].Vec3(), engine::Vec3(0, 0, 6));
    EXPECT_EQ(cd.prefabPositionList[3].w, 0.0f);
    // Without a chest both item fields are -1, because 0 is a real item type (Ball).
    EXPECT_EQ(cd.itemType, -1);
    EXPECT_EQ(cd.itemNum, -1);
    EXPECT_FLOAT_EQ(cd.cameraRadius, 10);
    EXPECT_FLOAT_EQ(cd.cameraY, 6);
}

// WriteTable gives slot i the type 100 + i and FillFields types 1 by default, so the type tells
// whose record a slot holds: slot 3 must read 1, and slot 4 still 104.
TEST_F(EditorScene, SavingIntoA110SlotTableReplacesOnlyItsSlotAndKeepsABackup) {
    WriteTable(110);
    const auto before = Bytes(tablePath());
    LayOutSmallCourse();
    FillFields(3);
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->courseDataList.size(), 110u);
    for (int i = 0; i < 110; ++i) {
        const CourseData& cd = *table->courseDataList[size_t(i)];
        EXPECT_EQ(cd.courseLevel, i);
        EXPECT_EQ(cd.courseType, i == 3 ? 1 : 100 + i) << "slot " << i;
    }
    EXPECT_EQ(table->courseDataList[3]->PieceCount(), 4u);
    std::filesystem::path backup = tablePath();
    backup += ".bak";
    EXPECT_EQ(Bytes(backup), before);
}

// The saved course goes into slot 42 and also fills the missing slots 100 to 109. Unlike in a
// table made from nothing, each copy gets its own slot number as courseLevel.
TEST_F(EditorScene, SavingIntoA100SlotTableFillsSlots100To109WithNumberedCopies) {
    WriteTable(100);
    LayOutSmallCourse();
    FillFields(42, 3);
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->courseDataList.size(), 110u);
    EXPECT_EQ(table->courseDataList[42]->courseLevel, 42);
    EXPECT_EQ(table->courseDataList[42]->courseType, 3);
    EXPECT_EQ(table->courseDataList[41]->courseType, 141);
    for (int i = 100; i < 110; ++i) {
        const CourseData& cd = *table->courseDataList[size_t(i)];
        EXPECT_EQ(cd.courseLevel, i);
        EXPECT_EQ(cd.courseType, 3);
        EXPECT_EQ(cd.prefabNameList.items, table->courseDataList[42]->prefabNameList.items);
    }
}

// The upper limit follows the table: with no file 110 is refused, and with 50 records so is 50,
// one past the last slot, although it would fit a full table.
TEST_F(EditorScene, ACourseIndexOutsideTheTableWritesNothing) {
    struct Case {
        int slots;  // 0: no table file
        int level;
    };
    for (const Case c : {Case{0, 110}, Case{0, -1}, Case{50, 70}, Case{50, 50}, Case{110, 110}}) {
        // The cases share one data folder, so each first removes the table of the one before;
        // remove accepts a file that isn't there.
        std::filesystem::remove(tablePath());
        if (c.slots > 0) WriteTable(c.slots);
        const auto before = c.slots > 0 ? Bytes(tablePath()) : std::vector<uint8_t>{};
        // The scene outlives each case too. Laying the course out again would add a second tee,
        // and the save could then be refused for that instead of the index.
        if (world.FindWithTag("start") == nullptr) LayOutSmallCourse();
        FillFields(c.level);
        ed->OnClickSave();
        SCOPED_TRACE("slots " + std::to_string(c.slots) + ", level " + std::to_string(c.level));
        EXPECT_NE(ed->lastMessage().find("Not saved"), std::string::npos) << ed->lastMessage();
        EXPECT_NE(ed->lastMessage().find(std::to_string(c.level)), std::string::npos) << ed->lastMessage();
        if (c.slots == 0) {
            EXPECT_FALSE(std::filesystem::exists(tablePath()));
        } else {
            EXPECT_EQ(Bytes(tablePath()), before);
        }
    }
}

// Each case breaks a layout rule while the index stays valid, so the message fragment shows which
// rule refused it.
TEST_F(EditorScene, TheValidatorRefusesACourseAndNothingIsWritten) {
    struct Case {
        const char* what;
        std::vector<const char*> pieces;
        const char* message;
    };
    const Case cases[] = {
        {"no tee", {"FloorLong", "Hole"}, "entry 0 must be the tee"},
        {"two tees", {"StartPiece", "StartPiece", "Hole"}, "2 tees"},
        {"no cup", {"StartPiece", "FloorLong"}, "no cup"},
        {"an unknown template", {"StartPiece", "Hole", "Bogus"}, "unknown template \"Bogus\""},
        {"two chests", {"StartPiece", "Hole", "TreasureBox", "TreasureBox"}, "2 chests"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the cup of the "two tees" case would still be there in the "no cup" case.
        // The removal is immediate because no frame runs before the new pieces are placed.
        for (engine::GameObject* go : EditorLayout::Pieces(world)) world.DestroyImmediate(*go);
        for (const char* name : c.pieces) {
            // This stands for a piece without a template, so it is made by hand instead of placed
            // with the tools. The CoursePrefab tag makes it count as a piece, and the message
            // names it without the clone mark.
            if (std::string(name) == "Bogus") {
                world.CreateGameObject("Bogus(Clone)").SetTag("CoursePrefab");
            } else {
                Place(name, {0, 0, 0});
            }
        }
        FillFields(0);
        ed->OnClickSave();
        EXPECT_NE(ed->lastMessage().find("Not saved"), std::string::npos) << ed->lastMessage();
        EXPECT_NE(ed->lastMessage().find(c.message), std::string::npos) << ed->lastMessage();
        EXPECT_FALSE(std::filesystem::exists(tablePath()));
    }
}

// The item sits on the chest's script, not in the course fields, and has to travel both ways: from
// the scene into the record, and from the record back to the loaded chest.
TEST_F(EditorScene, TheChestsItemIsSavedWithTheCourse) {
    LayOutSmallCourse();
    engine::GameObject* chest = Place("TreasureBox", {1.5f, 0, 3});
    ASSERT_NE(chest, nullptr);
    auto* box = chest->GetComponent<game::TreasureBoxScript>();
    box->itemType = game::ItemType::Ball;
    box->itemNum = 17;
    FillFields(8);
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table) << ed->lastMessage();
    EXPECT_EQ(table->courseDataList[8]->itemType, 0);
    EXPECT_EQ(table->courseDataList[8]->itemNum, 17);
    EXPECT_EQ(table->courseDataList[8]->prefabNameList.items.back(), "TreasureBox");
    // Loaded again, the chest holds its item, and a second save keeps it.
    Type(ed->loadCourseNumInputField, "8");
    ed->LoadCourseData();
    engine::GameObject* loaded = world.Find("TreasureBox(Clone)");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetComponent<game::TreasureBoxScript>()->itemNum, 17);
    ed->OnClickSave();
    EXPECT_EQ(Table()->courseDataList[8]->itemNum, 17);
}

// The first ApplyCameraFields takes 14.5 and 7. The second meets "far", reports it and keeps 14.5;
// unlike a bad course index, this doesn't block the save.
TEST_F(EditorScene, TheCourseCameraFieldsSetWhatIsSaved) {
    LayOutSmallCourse();
    FillFields(9);
    Type(tools->cameraRadiusField, "14.5");
    Type(tools->cameraHeightField, "7");
    tools->ApplyCameraFields();
    Type(tools->cameraRadiusField, "far");
    tools->ApplyCameraFields();
    EXPECT_NE(ed->textMessage->text.find("Camera radius: \"far\" is not a number; keeping 14.5"), std::string::npos)
        << ed->textMessage->text;
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table) << ed->lastMessage();
    EXPECT_FLOAT_EQ(table->courseDataList[9]->cameraRadius, 14.5f);
    EXPECT_FLOAT_EQ(table->courseDataList[9]->cameraY, 7);
}

// Bad text leaves courseLevel and gameOver at what FillFields read, 12 and 4, but saving is still
// refused: otherwise the course would go to slot 12 while the field shows "1x2".
TEST_F(EditorScene, TextThatIsNotANumberKeepsTheLastValueAndBlocksSaving) {
    LayOutSmallCourse();
    FillFields(12);
    Type(ed->courseLevelInputField, "1x2");
    Type(ed->inputFields[3], "");
    // Type only changes the text and ReadFields isn't called here, so a frame has to pass before
    // the controller takes notice.
    Frames(1);
    EXPECT_EQ(ed->courseLevel, 12);
    EXPECT_EQ(ed->gameOver, 4);
    const std::string shown = ed->textFieldProblems->text;
    EXPECT_NE(shown.find("Course index: \"1x2\" is not a whole number; keeping 12"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Stroke limit"), std::string::npos) << shown;
    ed->OnClickSave();
    EXPECT_NE(ed->lastMessage().find("Not saved"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(tablePath()));
    Type(ed->courseLevelInputField, "13");
    Type(ed->inputFields[3], "4");
    Frames(1);
    EXPECT_EQ(ed->courseLevel, 13);
    EXPECT_EQ(ed->textFieldProblems->text, "");
}

// The first swap names different slots, so the missing file is what stops it. The second has a
// full table, and A still holds 4, so retyping B alone makes the slots equal.
TEST_F(EditorScene, SwapsAreRefusedForEqualSlotsAndWithoutAFile) {
    Type(ed->courseLevelAInputField, "4");
    Type(ed->courseLevelBInputField, "9");
    ed->CourseLevelChange();
    EXPECT_EQ(ed->lastMessage(), "Can't find SerializedData File !!");
    EXPECT_FALSE(std::filesystem::exists(tablePath()));

    WriteTable(110);
    const auto before = Bytes(tablePath());
    Type(ed->courseLevelBInputField, "4");
    ed->CourseLevelChange();
    EXPECT_EQ(ed->lastMessage(), "Can't Change ... courseLevelA == courseLevelB");
    EXPECT_EQ(Bytes(tablePath()), before);
}

// The courses change places but the numbering stays with the slots: slot 4 ends up with type 109
// from slot 9, yet its courseLevel is 4 again.
TEST_F(EditorScene, SwappingSlotsRenumbersBothRecords) {
    WriteTable(110);
    Type(ed->courseLevelAInputField, "4");
    Type(ed->courseLevelBInputField, "9");
    ed->CourseLevelChange();
    auto table = Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->courseDataList[4]->courseType, 109);
    EXPECT_EQ(table->courseDataList[4]->courseLevel, 4);
    EXPECT_EQ(table->courseDataList[9]->courseType, 104);
    EXPECT_EQ(table->courseDataList[9]->courseLevel, 9);
    EXPECT_EQ(table->courseDataList[5]->courseType, 105);
}

// After a save with no file, all 110 records say courseLevel 2. The swap renumbers 4 and 9 and
// must leave the 2 elsewhere. The list holds records by shared pointer, so slots sharing one
// record would all change with it.
TEST_F(EditorScene, SwappingInATableMadeFromNothingLeavesTheOtherSlotsAlone) {
    LayOutSmallCourse();
    FillFields(2);
    ed->OnClickSave();
    Type(ed->courseLevelAInputField, "4");
    Type(ed->courseLevelBInputField, "9");
    ed->CourseLevelChange();
    auto table = Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->courseDataList[4]->courseLevel, 4);
    EXPECT_EQ(table->courseDataList[9]->courseLevel, 9);
    EXPECT_EQ(table->courseDataList[0]->courseLevel, 2);
    EXPECT_EQ(table->courseDataList[109]->courseLevel, 2);
}

// A file that can't be parsed isn't overwritten at once: the save raises a pending question.
// Cancelling leaves the bytes alone, and confirming keeps them under another name beside the new
// table.
TEST_F(EditorScene, AnUnreadableTableIsReplacedOnlyAfterConfirmationAndIsKept) {
    // An ofstream creates no folders, so the table's folder has to exist before the garbage is
    // written.
    Support::MakePath(dataPath(), CourseMakeController::dataFileName);
    { std::ofstream(tablePath(), std::ios::binary) << "not a course table"; }
    const auto garbage = Bytes(tablePath());
    LayOutSmallCourse();
    FillFields(6);
    ed->OnClickSave();
    EXPECT_EQ(ed->pending(), CourseEditorController::Pending::ReplaceUnreadable);
    EXPECT_EQ(Bytes(tablePath()), garbage);

    ed->OnClickCancelConfirm();
    EXPECT_EQ(Bytes(tablePath()), garbage);

    // The save is repeated because the cancel has already answered the first question.
    ed->OnClickSave();
    ed->OnClickConfirm();
    std::filesystem::path kept = tablePath();
    kept += ".unreadable";
    EXPECT_EQ(Bytes(kept), garbage);
    auto table = Table();
    ASSERT_TRUE(table) << ed->lastMessage();
    EXPECT_EQ(table->courseDataList.size(), 110u);
    EXPECT_EQ(table->courseDataList[6]->courseLevel, 6);
}

// The offer stays open while the course is laid out. Confirming then saves the scene as it stands
// at that moment, since there was no tee yet when the load failed.
TEST_F(EditorScene, LoadingWithoutATableSaysSoAndOffersANewOne) {
    Type(ed->loadCourseNumInputField, "0");
    ed->LoadCourseData();
    EXPECT_NE(ed->lastMessage().find("no course table"), std::string::npos) << ed->lastMessage();
    EXPECT_EQ(ed->pending(), CourseEditorController::Pending::NewTable);
    LayOutSmallCourse();
    FillFields(0);
    ed->OnClickConfirm();
    EXPECT_TRUE(Table());
}

TEST_F(EditorScene, LoadingShowsTheBuiltInThresholdsAndSavingKeepsThem) {
    LayOutSmallCourse();
    FillFields(12, 5);
    // No built-in threshold for this course is 9, so text left in the fields can't pass for the
    // loaded values.
    for (size_t i = 0; i < 4; ++i) Type(ed->inputFields[i], "9");
    ed->OnClickSave();
    Type(ed->loadCourseNumInputField, "12");
    ed->LoadCourseData();
    ASSERT_NE(world.FindWithTag("start"), nullptr) << ed->lastMessage();
    EXPECT_EQ(world.FindWithTag("ball"), nullptr);  // editing, not playing
    // Course 12 is of type 3: 3/4/5 and a limit of 7, whatever the record stores.
    EXPECT_EQ(ed->inputFields[0]->text(), "3");
    EXPECT_EQ(ed->inputFields[1]->text(), "4");
    EXPECT_EQ(ed->inputFields[2]->text(), "5");
    EXPECT_EQ(ed->inputFields[3]->text(), "7");
    // The thresholds are overridden but the type isn't: the field shows the saved 5, not the
    // built-in 3.
    EXPECT_EQ(ed->courseTypeInputField->text(), "5");
    ed->OnClickSave();
    auto table = Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->courseDataList[12]->clearStar3, 3);
    EXPECT_EQ(table->courseDataList[12]->gameOver, 7);
}

// The exemption goes by exact name: the camera target the scene starts with is a piece too but is
// deleted, which is why just one tagged object is left.
TEST_F(EditorScene, TheDeleteCommandLeavesTheObjectNamedCameraTarget) {
    LayOutSmallCourse();
    world.CreateGameObject("CameraTarget").SetTag("CoursePrefab");
    ed->DeleteButton();
    const auto left = world.FindGameObjectsWithTag("CoursePrefab");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->name(), "CameraTarget");
    EXPECT_NE(world.FindWithTag("start"), nullptr);  // the tee is no CoursePrefab
}

}  // namespace
