/*
 * Saves and loads course tables through real files in temporary folders and checks what ends up on
 * disk and what the caller is told. Tests of the player's table use the Data subfolder of a root,
 * while content tables are read straight from the root that Resources is given. Records made with
 * different course levels tell one save from the next, both in the loaded table and in the raw
 * bytes. Failures are judged by an empty result together with the text left in the error string,
 * which stays empty when the file is merely absent.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/FileRead.h"
#include "engine/core/Prefab.h"
#include "game/courses/CourseTableWriter.h"
#include "game/courses/Support.h"
#include "tests/game/courses/TestSupport.h"

namespace {

// Makes n separate records, not one shared n times, all with the same level and the same two
// pieces. Two lists of equal length therefore differ only in courseLevel.
CourseDataList List(int n, int level) {
    CourseDataList l;
    for (int i = 0; i < n; ++i) l.Add(coursetest::Record(level, {"StartPiece", "Hole"}));
    return l;
}

TEST(Support, AbsentEditorFileGivesNoneWithoutError) {
    coursetest::TempDir data;
    std::string error;
    EXPECT_FALSE(Support::CheckSerializedFileExists(data.path(), "course110"));
    EXPECT_FALSE(Support::LoadSerializedData(data.path(), "course110", &error));
    // An absent file is a normal outcome: the result is empty and so is the error, which lets a
    // caller tell it from a damaged file.
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(Support::MakePath(data.path(), "course110"), data.path() / "Data" / "course110.bin");
    // Nothing in this test made the Data folder, so it comes from one of the Support calls above.
    EXPECT_TRUE(std::filesystem::is_directory(data.path() / "Data"));
}

// Saving replaces the file whole through a temporary file and keeps the previous file
// as course110.bin.bak, in the same format.
TEST(Support, SaveReplacesTheFileAndKeepsTheOldOneAsBackup) {
    coursetest::TempDir data;
    ASSERT_TRUE(Support::SaveSerializedData(data.path(), "course110", List(110, 1)));
    EXPECT_TRUE(Support::CheckSerializedFileExists(data.path(), "course110"));
    const auto first = coursetest::ReadFile(data.path() / "Data/course110.bin");
    ASSERT_TRUE(Support::SaveSerializedData(data.path(), "course110", List(110, 2)));
    const auto second = coursetest::ReadFile(data.path() / "Data/course110.bin");
    EXPECT_NE(first, second);
    EXPECT_EQ(coursetest::ReadFile(data.path() / "Data/course110.bin.bak"), first);
    auto loaded = Support::LoadSerializedData(data.path(), "course110");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->courseDataList[0]->courseLevel, 2);
    // Takes a full path where LoadSerializedData takes a folder and a name, so it can open the
    // .bak file.
    auto backup = Support::LoadFromBinaryFile(data.path() / "Data/course110.bin.bak");
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->courseDataList[0]->courseLevel, 1);
    size_t files = 0;
    for (auto& e : std::filesystem::directory_iterator(data.path() / "Data")) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2u);  // no temporary file left behind
}

TEST(Support, FailedSaveLeavesTheOldFile) {
    coursetest::TempDir data;
    ASSERT_TRUE(Support::SaveSerializedData(data.path(), "course110", List(3, 1)));
    const auto before = coursetest::ReadFile(data.path() / "Data/course110.bin");
    // A folder where the temporary file must go makes the save fail.
    std::filesystem::create_directory(data.path() / "Data/course110.bin.tmp");
    // The level changes from 1 to 2, so the byte comparison below would notice even a partial
    // write into the old file.
    EXPECT_FALSE(Support::SaveSerializedData(data.path(), "course110", List(3, 2)));
    EXPECT_EQ(coursetest::ReadFile(data.path() / "Data/course110.bin"), before);
}

TEST(Support, DamagedFileAndResourceReportWhy) {
    coursetest::TempDir data;
    coursetest::WriteFile(data.path() / "Data/course110.bin", {0, 1, 2});
    std::string error;
    EXPECT_FALSE(Support::LoadSerializedData(data.path(), "course110", &error));
    EXPECT_NE(error.find("course110.bin: byte "), std::string::npos) << error;

    engine::ComponentRegistry registry;
    engine::Resources resources(registry);
    resources.SetRoot(data.path());
    // Cleared so that the message of the failed load above cannot satisfy the next check.
    error.clear();
    // The damaged file lies in Data, but resources are looked up in the root itself, where there
    // is no course110.bin yet; hence "missing" and not a parse error.
    EXPECT_FALSE(Support::GetSerializedDatafromResources(resources, "course110", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    MySerializedData t;
    t.SetCourseDataList(List(2, 4));
    coursetest::WriteFile(data.path() / "course110.bin", CourseTableWriter::Write(t));
    auto loaded = Support::GetSerializedDatafromResources(resources, "course110", &error);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetCourseDataList().size(), 2u);
}

// Course tables in the player's folder and in the content folder alike: a device is not
// read at all and a table far past any real size is refused by its size alone.
TEST(Support, TablesThatAreDevicesOrOversizeAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "course110.bin: not a regular file"},
        {"oversize sparse file",
         [](const std::filesystem::path& p) {
             coursetest::WriteFile(p, {});
             // One byte past the limit, the smallest size that must be refused.
             std::filesystem::resize_file(p, engine::FileRead::kCourseTable + 1);
         },
         "course110.bin: larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        coursetest::TempDir data;
        // The symlink case needs the folder to exist already, since create_symlink makes no parent
        // folders.
        std::filesystem::create_directories(data.path() / "Data");
        c.make(data.path() / "Data/course110.bin");
        std::string error;
        EXPECT_FALSE(Support::LoadSerializedData(data.path(), "course110", &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        c.make(data.path() / "course110.bin");
        engine::ComponentRegistry registry;
        engine::Resources resources(registry);
        resources.SetRoot(data.path());
        error.clear();
        EXPECT_FALSE(Support::GetSerializedDatafromResources(resources, "course110", &error));
        // Through Resources both cases give this one message, so the case's own reason is checked
        // only for the player's folder.
        EXPECT_NE(error.find("course110.bin: the resource is missing or unreadable"), std::string::npos) << error;
    }
}

}  // namespace
