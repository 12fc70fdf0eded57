// End to end under Xvfb: the game binary opens its window on Mesa's software
// renderer, shows the showcase and saves a frame. The picture must not be blank,
// a known button must have its colour, and a Japanese label must be drawn with
// real glyphs (strokes inside the characters), not stand-in boxes. Without
// KELVARIN_TEST_DISPLAY (scripts/test sets it) the windowed tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/render/Bitmap.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec4;

struct GameRun {
    int exitCode;
    std::string stderrText;
};

GameRun RunGame(const std::string& env, const std::string& args, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const std::string cmd = env + " '" KELVARIN_BINARY "' --data-dir '" + dir.string() + "' " +
                            args + " 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

struct Temp : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("kelvarin_e2e_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

// Rectangle [x, y, w, h] (pixels from the bottom left) of a UI element in a scene dump.
std::array<float, 4> ScreenRect(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"]) {
        if (o["path"] == path) {
            const auto& r = o["state"]["RectTransform"]["screenRect"];
            return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        }
    }
    ADD_FAILURE() << "no " << path << " in the dump";
    return {0, 0, 0, 0};
}

TEST_F(Temp, ShowcaseScreenshotShowsTheSceneTheButtonAndJapaneseGlyphs) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const fs::path png = dir / "shot.png", json = dir / "scene.json";
    const GameRun r = RunGame(
        std::string("DISPLAY=") + display + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy",
        "--scene UIShowcase --screen 540x960 --frames 32 --screenshot-at 30 '" + png.string() +
            "' --dump-scene-at 30 '" + json.string() + "'",
        dir);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto shot = engine::LoadBitmapFile(png);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 540);
    ASSERT_EQ(shot->height, 960);
    nlohmann::json dump;
    std::ifstream(json) >> dump;
    auto px = [&](float x, float yFromBottom) {
        return shot->At(static_cast<int>(x), shot->height - 1 - static_cast<int>(yFromBottom));
    };

    // Not blank: many distinct colours over the frame.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->height; y += 4) {
        for (int x = 0; x < shot->width; x += 4) {
            const Vec4 c = shot->At(x, y);
            colours.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) |
                           uint32_t(c.b * 31));
        }
    }
    EXPECT_GT(colours.size(), 200u);

    // The play button's face, beside its label, has the button's orange (0.95, 0.45, 0.15).
    const auto play = ScreenRect(dump, "Canvas/Panel/PlayButton");
    const Vec4 face = px(play[0] + 16, play[1] + play[3] * 0.5f);
    EXPECT_NEAR(face.r, 0.95f, 0.06f);
    EXPECT_NEAR(face.g, 0.45f, 0.06f);
    EXPECT_NEAR(face.b, 0.15f, 0.06f);

    // The Japanese sample "日本語の文字" is white on the dark panel. The first character, 日,
    // has a stroke across its middle; a stand-in box would be hollow there.
    const auto label = ScreenRect(dump, "Canvas/Panel/JapaneseSample/Text");
    const float em = 72 * label[3] / 100;  // font size in pixels (the label is 100 units high)
    const float cy = label[1] + label[3] * 0.5f;
    int inkInside = 0, ink = 0, total = 0;
    for (float y = label[1]; y < label[1] + label[3]; ++y) {
        for (float x = label[0]; x < label[0] + 6 * em; ++x) {
            const Vec4 c = px(x, y);
            const bool bright = c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
            ++total;
            ink += bright;
            const bool inFirstInterior = x > label[0] + em * 0.3f && x < label[0] + em * 0.7f &&
                                         std::abs(y - cy) < em * 0.2f;
            if (inFirstInterior && bright) ++inkInside;
        }
    }
    EXPECT_GT(inkInside, 2) << "no stroke inside the first character: drawn as a box?";
    const float share = static_cast<float>(ink) / total;
    EXPECT_GT(share, 0.05f);
    EXPECT_LT(share, 0.6f);
}

TEST_F(Temp, NoGlContextGivesOneClearMessageAndExitCodeOne) {
    const GameRun r = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                              "--scene UIShowcase --frames 2", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("--headless"), std::string::npos) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

TEST_F(Temp, HeadlessRunsWithoutDisplayAndRefusesScreenshots) {
    const GameRun ok = RunGame("env -u DISPLAY", "--headless --scene UIShowcase --frames 20", dir);
    EXPECT_EQ(ok.exitCode, 0) << ok.stderrText;
    const GameRun shot = RunGame(
        "env -u DISPLAY", "--headless --scene UIShowcase --frames 5 --screenshot-at 2 x.png", dir);
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_NE(shot.stderrText.find("--screenshot-at"), std::string::npos);
}

}  // namespace
