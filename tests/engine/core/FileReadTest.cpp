/*
 * Checks that a capped read returns the exact bytes of a regular file within its limit, and
 * otherwise gives a status and a reason. The fixture makes a temporary folder for each test and
 * removes it afterwards; Write fills it with the files that are then passed to FileRead::Whole and
 * FileRead::Text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/FileRead.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct FileReadTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("kelvarin-fileread-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
};

TEST_F(FileReadTest, ReadsFilesUpToTheCapExactly) {
    // The length is given because the literal alone would end at the zero byte after "a".
    const std::string bytes("a\0b\nc", 5);
    std::string out, why;
    EXPECT_EQ(FileRead::Whole(Write("five", bytes), 5, out, why), FileRead::Status::Ok) << why;
    EXPECT_EQ(out, bytes);
    // The cap is inclusive even at zero: an empty file is a success with empty text.
    EXPECT_EQ(FileRead::Whole(Write("empty", ""), 0, out, why), FileRead::Status::Ok) << why;
    EXPECT_EQ(out, "");
    EXPECT_EQ(FileRead::Text(dir / "five", 5, why), bytes);
}

// Each refusal names the file and says why, without reading what it refuses.
TEST_F(FileReadTest, RefusesWhatIsNotASmallRegularFile) {
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink("/dev/null", dir / "null");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    Write("sparse", "");
    fs::resize_file(dir / "sparse", size_t(1) << 30);  // 1 GB of nothing on disk
    Write("six", "123456");
    struct Case {
        const char* name;
        FileRead::Status status;
        const char* reason;
    } cases[] = {
        {"zero", FileRead::Status::Refused, "not a regular file"},
        {"null", FileRead::Status::Refused, "not a regular file"},
        {"pipe", FileRead::Status::Refused, "not a regular file"},
        {"folder", FileRead::Status::Refused, "not a regular file"},
        {"sparse", FileRead::Status::Refused, "larger than 5 bytes (1073741824 bytes)"},
        {"six", FileRead::Status::Refused, "larger than 5 bytes (6 bytes)"},
        {"missing", FileRead::Status::Missing, "cannot open"},
    };
    for (const auto& c : cases) {
        // Starting from "stale" shows that a failed read clears the output instead of leaving it
        // as it was.
        std::string out = "stale", why;
        EXPECT_EQ(FileRead::Whole(dir / c.name, 5, out, why), c.status) << c.name;
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the path and reason but may go on after them.
        EXPECT_EQ(why.rfind((dir / c.name).string() + ": " + c.reason, 0), 0u) << why;
        EXPECT_EQ(out, "") << c.name;
        EXPECT_FALSE(FileRead::Text(dir / c.name, 5, why)) << c.name;
    }
}

}  // namespace
}  // namespace engine
