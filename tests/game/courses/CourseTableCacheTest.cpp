#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileRead.h"
#include "engine/core/Prefab.h"
#include "game/courses/CourseTableCache.h"
#include "game/courses/CourseTableWriter.h"
#include "game/courses/Support.h"
#include "tests/game/courses/TestSupport.h"

namespace {

constexpr size_t kLimit = engine::FileRead::kCourseTable;

std::vector<uint8_t> TableBytes(int courses, int level) {
    MySerializedData t;
    for (int i = 0; i < courses; ++i) t.courseDataList.Add(coursetest::Record(level, {"StartPiece", "Hole"}));
    return CourseTableWriter::Write(t);
}

class CourseTableCacheTest : public ::testing::Test {
protected:
    coursetest::TempDir dir;
    CourseTableCache cache;
    std::filesystem::path file() const { return dir.path() / "course110.bin"; }
};

TEST_F(CourseTableCacheTest, AnUnchangedFileIsDecodedOnceAndEveryLoadGetsItsOwnRecords) {
    coursetest::WriteFile(file(), TableBytes(3, 4));
    std::string error;
    auto first = cache.Load(file(), kLimit, error);
    ASSERT_TRUE(first) << error;
    // A course build overwrites its record's stroke thresholds; the next play must not see that.
    first->courseDataList[0]->clearStar3 = 99;
    first->courseDataList[1]->prefabNameList.Set(0, "Changed");
    auto second = cache.Load(file(), kLimit, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(cache.decodes(), 1u);
    EXPECT_EQ(second->courseDataList[0]->clearStar3, 0);
    EXPECT_EQ(second->courseDataList[1]->prefabNameList[0], "StartPiece");
    EXPECT_NE(first->courseDataList[2].get(), second->courseDataList[2].get());
}

// The editor's compile replaces the table while the game runs: by rename (new inode), or
// in place with a different size. Either way the next load reads the new table.
TEST_F(CourseTableCacheTest, AReplacedFileIsDecodedAgain) {
    std::string error;
    coursetest::WriteFile(file(), TableBytes(3, 1));
    ASSERT_TRUE(cache.Load(file(), kLimit, error));

    const auto replacement = dir.path() / "new.bin";
    coursetest::WriteFile(replacement, TableBytes(3, 2));
    std::filesystem::rename(replacement, file());
    auto renamed = cache.Load(file(), kLimit, error);
    ASSERT_TRUE(renamed) << error;
    EXPECT_EQ(renamed->courseDataList[0]->courseLevel, 2);

    coursetest::WriteFile(file(), TableBytes(4, 3));
    auto rewritten = cache.Load(file(), kLimit, error);
    ASSERT_TRUE(rewritten) << error;
    EXPECT_EQ(rewritten->courseDataList.size(), 4u);
    EXPECT_EQ(rewritten->courseDataList[0]->courseLevel, 3);
    EXPECT_EQ(cache.decodes(), 3u);
}

// A table that turns bad or goes away must fail, not be answered from memory.
TEST_F(CourseTableCacheTest, ADamagedOrRemovedFileFailsInsteadOfGivingTheOldTable) {
    std::string error;
    coursetest::WriteFile(file(), TableBytes(3, 1));
    ASSERT_TRUE(cache.Load(file(), kLimit, error));

    coursetest::WriteText(file(), "not a table");
    bool unreadable = true;
    EXPECT_FALSE(cache.Load(file(), kLimit, error, &unreadable));
    EXPECT_FALSE(unreadable);
    EXPECT_FALSE(error.empty());

    std::filesystem::remove(file());
    error.clear();
    EXPECT_FALSE(cache.Load(file(), kLimit, error, &unreadable));
    EXPECT_TRUE(unreadable);
    EXPECT_FALSE(error.empty());
}

TEST(CourseTableCacheCopy, SlotsSharingARecordShareOneNewRecord) {
    MySerializedData t;
    auto shared = coursetest::Record(5, {"StartPiece"});
    t.courseDataList.Add(shared);
    t.courseDataList.Add(coursetest::Record(6, {"StartPiece"}));
    t.courseDataList.Add(shared);
    t.courseDataList.spare = {nullptr};
    const MySerializedData copy = CourseTableCache::DeepCopy(t);
    ASSERT_EQ(copy.courseDataList.size(), 3u);
    EXPECT_EQ(copy.courseDataList[0].get(), copy.courseDataList[2].get());
    EXPECT_NE(copy.courseDataList[0].get(), shared.get());
    EXPECT_NE(copy.courseDataList[0].get(), copy.courseDataList[1].get());
    EXPECT_EQ(*copy.courseDataList[1], *t.courseDataList[1]);
    EXPECT_EQ(copy.courseDataList.capacity, t.courseDataList.capacity);
    EXPECT_EQ(copy.courseDataList.version, t.courseDataList.version);
    ASSERT_EQ(copy.courseDataList.spare.size(), 1u);
    EXPECT_EQ(copy.courseDataList.spare[0], nullptr);
    // Written back, the copy is the same table byte for byte.
    EXPECT_EQ(CourseTableWriter::Write(copy), CourseTableWriter::Write(t));
}

// The play path goes through the shared cache: the shipped table gives the same records as a
// fresh decode, however often it is loaded.
TEST(CourseTableCacheShipped, ResourceLoadsMatchAFreshDecode) {
    engine::ComponentRegistry registry;
    engine::Resources resources(registry);
    resources.SetRoot(KELVARIN_CONTENT_BUILD_DIR);
    const auto path = resources.PathOf("course110.bin");
    ASSERT_TRUE(path);
    auto fresh = Support::LoadFromBinaryFile(*path);
    ASSERT_TRUE(fresh);
    for (int i = 0; i < 3; ++i) {
        auto cached = Support::GetSerializedDatafromResources(resources, "course110");
        ASSERT_TRUE(cached);
        EXPECT_EQ(CourseTableWriter::Write(*cached), CourseTableWriter::Write(*fresh));
        cached->courseDataList[0]->gameOver = -1;
    }
}

}  // namespace
