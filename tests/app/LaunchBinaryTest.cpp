// The game binary as a player starts it: without --scene it opens "Base", which goes
// on to the title; every registered scene can still be asked for by name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;

struct LaunchBinary : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kelvarin_launch_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The scene name in a dump of frame `at`, or "" when the run failed.
    std::string SceneAt(const std::string& args, int at) {
        const fs::path dump = dir / "dump.json";
        fs::remove(dump);
        const std::string cmd = "'" KELVARIN_BINARY "' --headless --data-dir '" + (dir / "data").string() +
                                "' --frames " + std::to_string(at + 2) + " --dump-scene-at " + std::to_string(at) +
                                " '" + dump.string() + "' " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
        std::ifstream in(dump);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_discarded() ? "" : j.value("scene", "");
    }
};

TEST_F(LaunchBinary, WithoutASceneTheRunStartsAtBaseAndReachesTheTitle) {
    // The title load begins at the first check, 0.3 s in, behind half a second of fade.
    EXPECT_EQ(SceneAt("", 10), "Base");
    EXPECT_EQ(SceneAt("", 90), "Title");
}

TEST_F(LaunchBinary, EverySceneCanStillBeOpenedByName) {
    for (const char* scene : {"Base", "Title", "Game", "Demo", "UIShowcase", "DialogShowcase", "Empty"}) {
        SCOPED_TRACE(scene);
        EXPECT_EQ(SceneAt(std::string("--scene ") + scene, 3), scene);
    }
}

}  // namespace
