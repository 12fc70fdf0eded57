/*
 * Runs EnsureFolders on a missing data folder and on one that already exists, then reads the
 * permission bits back with stat.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/platform/Platform.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

TEST(PlatformFoldersTest, NewFoldersArePrivateAndExistingOnesKeepTheirMode) {
    testutil::TempDir tmp;
    const auto fresh = tmp.path() / "fresh";
    PlatformOptions o;
    o.dataDir = fresh;
    ASSERT_TRUE(Platform(o).EnsureFolders());
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((fresh / "cache").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const auto shared = tmp.path() / "shared";
    // The umask can narrow the mode create_directory gives, so chmod pins it at 0755, which
    // differs from the 0700 of a new folder.
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0755);
    o.dataDir = shared;
    ASSERT_TRUE(Platform(o).EnsureFolders());
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

}  // namespace
}  // namespace engine
