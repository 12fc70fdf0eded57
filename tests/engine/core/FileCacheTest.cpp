#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileCache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A value made from a file's text, counting how often the cache had it made.
class FileCacheTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("kelvarin_filecache_" + std::to_string(::getpid()));
    FileCache<std::string> cache;
    int makes = 0;

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::shared_ptr<const std::string> Load(const fs::path& file, bool keep = true) {
        return cache.Get(
            file.string(), file,
            [&] {
                ++makes;
                std::ifstream in(file);
                return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
            },
            [&](const std::string&) { return keep; });
    }
};

TEST_F(FileCacheTest, AnUnchangedFileIsMadeOnceAndAChangedOneAgain) {
    const fs::path file = dir / "a.txt";
    std::ofstream(file) << "first";
    auto first = Load(file);
    EXPECT_EQ(*first, "first");
    EXPECT_EQ(Load(file), first) << "the same file gives the value made from it";
    EXPECT_EQ(makes, 1);

    // A new file under the same name (another inode and size), as an editor's save makes it.
    fs::remove(file);
    std::ofstream(dir / "b.txt") << "held";  // keeps the old inode from being handed out again
    std::ofstream(file) << "second, longer";
    auto second = Load(file);
    EXPECT_EQ(*second, "second, longer");
    EXPECT_EQ(makes, 2);
    EXPECT_EQ(*first, "first") << "a value handed out stays as it was";

    // The same file written again in place with other bytes and a later time.
    std::ofstream(file) << "third";
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_EQ(*Load(file), "third");
    EXPECT_EQ(makes, 3);
}

TEST_F(FileCacheTest, MissingFilesAndRefusedValuesAreMadeEveryTime) {
    const fs::path missing = dir / "missing.txt";
    Load(missing);
    Load(missing);
    EXPECT_EQ(makes, 2) << "a file that cannot be stat'ed is never kept";

    const fs::path file = dir / "refused.txt";
    std::ofstream(file) << "x";
    Load(file, false);
    Load(file, false);
    EXPECT_EQ(makes, 4);
    auto kept = Load(file, true);
    EXPECT_EQ(Load(file, false), kept) << "once kept, the unchanged file is not made again";
    EXPECT_EQ(makes, 5);

    cache.Clear();
    Load(file);
    EXPECT_EQ(makes, 6);
}

}  // namespace
}  // namespace engine
