// The game as a player installs it: `cmake --install` into a fresh prefix lays out the
// binaries, the content, the launcher entry and the icon, and the installed binaries find
// their content under the prefix (never in the build tree they came from).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "engine/render/Bitmap.h"
#include "game/sound/SEID.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stored solution's shots as --shots takes them: its "YAW:POWER" lines joined by ';'.
std::string SolutionShots(int level) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", level);
    std::ifstream in(fs::path(KELVARIN_SOLUTIONS_DIR) / name);
    std::string line, shots;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        shots += (shots.empty() ? "" : ";") + line;
    }
    return shots;
}

// One installed prefix for the whole suite: installing copies a few megabytes.
class Installed : public ::testing::Test {
protected:
    static fs::path prefix;
    static int installStatus;

    static void SetUpTestSuite() {
        prefix = fs::temp_directory_path() / ("kelvarin_install_" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        const std::string cmd = "'" KELVARIN_CMAKE "' --install '" KELVARIN_BUILD_ROOT "' --prefix '" +
                                prefix.string() + "' >'" + prefix.string() + ".log' 2>&1";
        installStatus = std::system(cmd.c_str());
    }
    static void TearDownTestSuite() {
        fs::remove_all(prefix);
        fs::remove(prefix.string() + ".log");
    }
    void SetUp() override {
        ASSERT_EQ(installStatus, 0) << Slurp(prefix.string() + ".log");
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    Outcome Start(const std::string& binary, const std::string& args) {
        const fs::path out = scratch / "out.txt", err = scratch / "err.txt";
        const std::string cmd = "cd / && '" + (prefix / "bin" / binary).string() + "' " + args + " >'" + out.string() +
                                "' 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }

    fs::path share() const { return prefix / "share" / "kelvarin"; }
    fs::path scratch = fs::temp_directory_path() / ("kelvarin_install_run_" + std::to_string(::getpid()));
};

fs::path Installed::prefix;
int Installed::installStatus = -1;

TEST_F(Installed, LaysOutBinariesContentLauncherAndIcon) {
    for (const char* bin : {"kelvarin", "kelvarin-course"}) {
        struct stat st {};
        ASSERT_EQ(::stat((prefix / "bin" / bin).c_str(), &st), 0) << bin;
        EXPECT_TRUE(st.st_mode & S_IXUSR) << bin << " is not executable";
    }
    for (const char* f : {"course110.bin", "online.json", "prefabs", "meshes", "textures", "settings", "ballpics"}) {
        EXPECT_TRUE(fs::exists(share() / f)) << f;
    }
    for (auto files :
         {std::span<const std::string_view>(game::kBGMFiles), std::span<const std::string_view>(game::kSEFiles)}) {
        for (std::string_view f : files) EXPECT_TRUE(fs::is_regular_file(share() / "sound" / f)) << f;
    }
    // Only what the game reads: no build-system files, no build notes, no uncompressed sound.
    for (const auto& e : fs::recursive_directory_iterator(share())) {
        const std::string name = e.path().filename().string();
        EXPECT_NE(name, "CMakeFiles") << e.path();
        EXPECT_NE(name, "cmake_install.cmake") << e.path();
        EXPECT_NE(name, "sound.txt") << e.path();
        EXPECT_NE(e.path().extension(), ".wav") << e.path();
    }

    const std::string entry = Slurp(prefix / "share" / "applications" / "kelvarin.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
    EXPECT_NE(entry.find("\nExec=\"" + (prefix / "bin" / "kelvarin").string() + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=kelvarin\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
    for (int size : {48, 128, 256}) {
        const std::string s = std::to_string(size);
        const auto icon = engine::LoadBitmapFile(prefix / "share/icons/hicolor" / (s + "x" + s) / "apps/kelvarin.png");
        ASSERT_TRUE(icon) << size;
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        EXPECT_EQ(icon->At(0, 0).a, 0.0f) << "the corners are see-through";
        EXPECT_EQ(icon->At(size / 2, size / 2).a, 1.0f) << "the middle is painted";
    }
}

// The installed game plays a stored solution to three stars from the prefix's content, and
// without the prefix's course table it fails instead of reaching back into the build tree.
TEST_F(Installed, TheGameFindsItsContentBesideItsBinary) {
    const std::string shots = SolutionShots(5);
    ASSERT_FALSE(shots.empty());
    const std::string args = "--headless --log --scene Game --level 5 --print-result --data-dir '" +
                             (scratch / "data").string() + "' --shots '" + shots + "'";
    const Outcome r = Start("kelvarin", args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("content from " + fs::weakly_canonical(share()).string() + "\n"), std::string::npos) << r.err;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(j.value("phase", ""), "GameClear") << r.out;
    EXPECT_EQ(j.value("stars", 0), 3) << r.out;

    fs::rename(share() / "course110.bin", scratch / "course110.bin");
    const Outcome missing = Start("kelvarin", args);
    fs::rename(scratch / "course110.bin", share() / "course110.bin");
    EXPECT_EQ(missing.exitCode, 1) << missing.out;
    EXPECT_NE(missing.err.find("The course data is damaged."), std::string::npos) << missing.err;
}

// The game and the course tool share one library under the prefix, found relative to them:
// nothing installed names the build tree, and the prefix plays wherever it is moved.
TEST_F(Installed, AMovedPrefixPlaysOnItsOwnLibrary) {
    // The library is there unless the build was configured without it (KELVARIN_SHARED_RUNTIME);
    // a binary that needs it and lacks it fails to start below.
    for (const char* f : {"bin/kelvarin", "bin/kelvarin-course", "lib/kelvarin/libkelvarin.so"}) {
        if (std::string_view(f).starts_with("lib/") && !fs::exists(prefix / f)) continue;
        const std::string bytes = Slurp(prefix / f);
        ASSERT_FALSE(bytes.empty()) << f;
        EXPECT_EQ(bytes.find(KELVARIN_BUILD_ROOT), std::string::npos) << f << " names the build tree";
    }
    const fs::path moved = prefix.string() + "_moved";
    fs::rename(prefix, moved);
    const std::string cmd = "cd / && '" + (moved / "bin/kelvarin").string() +
                            "' --headless --scene Game --level 5 --print-result --data-dir '" +
                            (scratch / "data").string() + "' --shots '" + SolutionShots(5) + "' >'" +
                            (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    const std::string out = Slurp(scratch / "out.txt") + Slurp(scratch / "err.txt");
    const Outcome tool = [&] {
        // Appended piece by piece: gcc 12 warns (-Wrestrict) on a "'" + path + ... chain here.
        std::string c = "'";
        c += (moved / "bin/kelvarin-course").string();
        c += "' dump '";
        c += (moved / "share/kelvarin/course110.bin").string();
        c += "' >/dev/null 2>'";
        c += (scratch / "err.txt").string();
        c += "'";
        const int s = std::system(c.c_str());
        return Outcome{WIFEXITED(s) ? WEXITSTATUS(s) : -1, "", Slurp(scratch / "err.txt")};
    }();
    fs::rename(moved, prefix);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    const auto j = nlohmann::json::parse(Slurp(scratch / "out.txt"), nullptr, false);
    EXPECT_EQ(j.value("phase", ""), "GameClear") << out;
    EXPECT_EQ(j.value("stars", 0), 3) << out;
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
}

TEST_F(Installed, TheCourseToolFindsTheGamesContentBesideItsBinary) {
    const Outcome r = Start("kelvarin-course", "margins --level 5 --jobs 1 --solutions '" KELVARIN_SOLUTIONS_DIR "'");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("course   5: 1 strokes"), std::string::npos) << r.out << r.err;
}

}  // namespace
