// The game binary as a player starts it: without --scene it opens "Base", which goes
// on to the title; every registered scene can still be asked for by name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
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

// The first frames of each scene are logged with the frame number, and the timing run ends
// right after the title's: the headless launch shows the title at frame 47 (0.3 s of
// configuration wait and 0.5 s of fade at 60 frames a second).
TEST_F(LaunchBinary, ExitOnSceneEndsAfterThatScenesFirstLoggedFrame) {
    const fs::path late = dir / "frame60.json";
    const std::string cmd = "'" KELVARIN_BINARY "' --headless --log --data-dir '" + (dir / "data").string() +
                            "' --exit-on-scene Title --dump-scene-at 60 '" + late.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const std::regex line("\\[frame\\] first frame of scene \"(\\w+)\": frame (\\d+), shown at [0-9.]+ ms");
    std::vector<std::pair<std::string, int>> firsts;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        firsts.emplace_back((*it)[1], std::stoi((*it)[2]));
    ASSERT_EQ(firsts.size(), 2u) << out;
    EXPECT_EQ(firsts[0], std::make_pair(std::string("Base"), 0));
    EXPECT_EQ(firsts[1].first, "Title");
    EXPECT_NEAR(firsts[1].second, 47, 1);
    EXPECT_FALSE(fs::exists(late)) << "the run went on past the title's first frame";
}

// Runs the binary with `args`; gives the exit code and what it wrote on stderr.
std::pair<int, std::string> RunForStderr(const std::string& args) {
    const std::string cmd = "'" KELVARIN_BINARY "' " + args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    std::string err;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) err.append(buf.data(), n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

// Each value that cannot be what its option means ends the start with one line naming
// the option and exit 2, before any frame runs.
TEST_F(LaunchBinary, CommandLineValuesOutOfRangeEndTheStartWithOneLine) {
    struct Case {
        const char* args;
        const char* option;
    } cases[] = {
        {"--fixed-dt nan", "--fixed-dt"},
        {"--fixed-dt inf", "--fixed-dt"},
        {"--fixed-dt -inf", "--fixed-dt"},
        {"--fixed-dt 0", "--fixed-dt"},
        {"--fixed-dt -0.01", "--fixed-dt"},
        {"--fixed-dt 2", "--fixed-dt"},
        {"--fixed-dt 0.01s", "--fixed-dt"},
        {"--frames 9223372036854775808", "--frames"},
        {"--frames 0", "--frames"},
        {"--frames -5", "--frames"},
        {"--frames 1.5", "--frames"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed -1", "--seed"},
        {"--seed 1e3", "--seed"},
        {"--content-dir /nonexistent/kelvarin-content", "--content-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto [code, err] =
            RunForStderr("--headless --data-dir '" + (dir / "data").string() + "' --frames 3 " + c.args);
        EXPECT_EQ(code, 2) << err;
        EXPECT_EQ(err.rfind(std::string("kelvarin: ") + c.option, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The edges of each range still start.
    const auto [code, err] = RunForStderr("--headless --data-dir '" + (dir / "data").string() +
                                          "' --frames 2 --fixed-dt 1 --seed 18446744073709551615");
    EXPECT_EQ(code, 0) << err;
}

// The content folder named by the environment is checked as --content-dir is; the flag,
// when given, is the folder used, so a stale variable beside it does not stop the start.
TEST_F(LaunchBinary, ContentFolderFromTheEnvironmentMustExist) {
    struct Env {
        Env() { ::setenv("KELVARIN_CONTENT_DIR", "/nonexistent/kelvarin-content", 1); }
        ~Env() { ::unsetenv("KELVARIN_CONTENT_DIR"); }
    } env;
    const std::string base = "--headless --data-dir '" + (dir / "data").string() + "' --frames 3";
    const auto [code, err] = RunForStderr(base);
    EXPECT_EQ(code, 2) << err;
    EXPECT_EQ(err.rfind("kelvarin: KELVARIN_CONTENT_DIR: '/nonexistent/kelvarin-content' is not a folder", 0), 0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    const auto [flagCode, flagErr] = RunForStderr(base + " --content-dir '" KELVARIN_CONTENT_BUILD_DIR "'");
    EXPECT_EQ(flagCode, 0) << flagErr;
}

// A number a template's parser or property cannot hold is a start-up problem like any
// other broken template: one line naming the file, exit 2, no abort.
TEST_F(LaunchBinary, TemplateNumberOutOfRangeIsAStartUpProblem) {
    const fs::path content = dir / "content";
    fs::create_directories(content / "prefabs/Ball");
    for (const char* mass : {"1e999", "-1e999", "1e400", "1e300", "1000000000000000000000000000000000000000"}) {
        SCOPED_TRACE(mass);
        std::ofstream(content / "prefabs/Ball/Ball00.json", std::ios::trunc)
            << R"({"name": "Ball00", "components": [{"type": "Rigidbody", "mass": )" << mass << "}]}";
        const auto [code, err] = RunForStderr("--headless --data-dir '" + (dir / "data").string() +
                                              "' --frames 3 --content-dir '" + content.string() + "'");
        EXPECT_EQ(code, 2) << err;
        EXPECT_EQ(err.rfind("kelvarin: prefabs/Ball/Ball00.json", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// Components that read arrays of numbers take them through the same check as every other
// property: a number that turns infinite as a float, or an array of the wrong shape, stops
// the start with one line naming the file and the property, exit 2.
TEST_F(LaunchBinary, ComponentArraysOutOfRangeAreAStartUpProblem) {
    struct Case {
        const char* component;
        const char* property;
    } cases[] = {
        {R"({"type": "RectTransform", "anchoredPosition": [1e300, 0]})", "'anchoredPosition'"},
        {R"({"type": "RectTransform", "sizeDelta": [100, -1e39]})", "'sizeDelta'"},
        {R"({"type": "RectTransform", "pivot": [0.5, 0.5, 1e300]})", "'pivot'"},
        {R"({"type": "RectTransform", "anchorMin": ["0", 0]})", "'anchorMin'"},
        {R"({"type": "RectTransform", "anchorMax": [1]})", "'anchorMax'"},
        {R"({"type": "CanvasScaler", "referenceResolution": [540, 1e300]})", "'referenceResolution'"},
        {R"({"type": "CanvasScaler", "referenceResolution": "540x960"})", "'referenceResolution'"},
        {R"({"type": "MeshCollider", "mesh": "plane", "size": [1e300, 2]})", "'size'"},
        {R"({"type": "MeshCollider", "mesh": {"positions": [[0,0,0],[1,0,0],[0,0,-3.5e38]], "indices": [0,1,2]}})",
         "'mesh'"},
        {R"({"type": "ScrollUV", "direction": [0, 1e300]})", "'direction'"},
    };
    const fs::path content = dir / "content";
    fs::create_directories(content / "prefabs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        std::ofstream(content / "prefabs/Probe.json", std::ios::trunc)
            << R"({"name": "Probe", "components": [)" << c.component << "]}";
        const auto [code, err] = RunForStderr("--headless --data-dir '" + (dir / "data").string() +
                                              "' --frames 3 --content-dir '" + content.string() + "'");
        EXPECT_EQ(code, 2) << err;
        EXPECT_EQ(err.rfind("kelvarin: prefabs/Probe.json", 0), 0u) << err;
        EXPECT_NE(err.find(std::string("property ") + c.property), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // The same components with numbers at the edge of float range, and a 3-D position for
    // a rectangle, still start.
    std::ofstream(content / "prefabs/Probe.json", std::ios::trunc) << R"({"name": "Probe", "components": [
              {"type": "RectTransform", "anchoredPosition": [3.4e38, -3.4e38, 0], "sizeDelta": [1, 2]},
              {"type": "CanvasScaler", "referenceResolution": [540, 960]},
              {"type": "MeshCollider", "mesh": "plane", "size": [3e38, 2]}]})";
    const auto [code, err] = RunForStderr("--headless --data-dir '" + (dir / "data").string() +
                                          "' --frames 2 --content-dir '" + content.string() + "'");
    EXPECT_EQ(code, 0) << err;
}

}  // namespace
