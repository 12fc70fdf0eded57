// End to end under Xvfb: the game binary opens its window on Mesa's software
// renderer, shows the showcase and saves a frame. The picture must not be blank,
// a known button must have its colour, and a Japanese label must be drawn with
// real glyphs (strokes inside the characters), not stand-in boxes. The same for the
// title reached from a normal start with --lang en and --lang ja. Without
// KELVARIN_TEST_DISPLAY (scripts/test sets it) the windowed tests skip.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "GlyphInk.h"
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
    const std::string cmd =
        env + " '" KELVARIN_BINARY "' --data-dir '" + dir.string() + "' " + args + " 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

struct Temp : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("kelvarin_e2e_" + std::to_string(::getpid()) + "_" +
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
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const fs::path png = dir / "shot.png", json = dir / "scene.json";
    const GameRun r = RunGame(std::string("DISPLAY=") + display + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy",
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
            colours.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31));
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
            const bool inFirstInterior =
                x > label[0] + em * 0.3f && x < label[0] + em * 0.7f && std::abs(y - cy) < em * 0.2f;
            if (inFirstInterior && bright) ++inkInside;
        }
    }
    EXPECT_GT(inkInside, 2) << "no stroke inside the first character: drawn as a box?";
    const float share = static_cast<float>(ink) / total;
    EXPECT_GT(share, 0.05f);
    EXPECT_LT(share, 0.6f);
}

// From a normal start to the title in each language: the Play button's label is drawn in
// the glyphs of "PLAY" or "プレイ", and the two runs differ where it is.
TEST_F(Temp, TheTitleFromANormalStartIsDrawnInTheLanguageOfLang) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    struct Run {
        const char* lang;
        const char* label;
        std::optional<engine::Bitmap> shot;
        glyphtest::Region region;
    };
    Run runs[] = {{"en", "PLAY", {}, {}}, {"ja", "プレイ", {}, {}}};
    const char* path = "TitleUI/SafeArea/TitleDecoration/ButtonPlay/Label";
    for (Run& run : runs) {
        SCOPED_TRACE(run.lang);
        const fs::path png = dir / (std::string("title_") + run.lang + ".png");
        const fs::path json = dir / (std::string("title_") + run.lang + ".json");
        fs::create_directories(dir / run.lang);  // each run starts on its own fresh data
        const GameRun r =
            RunGame(std::string("DISPLAY=") + display + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy",
                    std::string("--lang ") + run.lang + " --screen 540x960 --frames 112 --screenshot-at 110 '" +
                        png.string() + "' --dump-scene-at 110 '" + json.string() + "'",
                    dir / run.lang);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        run.shot = engine::LoadBitmapFile(png);
        ASSERT_TRUE(run.shot);
        ASSERT_EQ(run.shot->height, 960);
        nlohmann::json dump;
        std::ifstream(json) >> dump;
        const auto rect = ScreenRect(dump, path);
        run.region = {int(rect[0]), run.shot->height - int(rect[1] + rect[3]), int(rect[2]), int(rect[3])};

        std::set<uint32_t> colours;
        for (int y = 0; y < run.shot->height; y += 4) {
            for (int x = 0; x < run.shot->width; x += 4) {
                const Vec4 c = run.shot->At(x, y);
                colours.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31));
            }
        }
        EXPECT_GT(colours.size(), 100u);
        // The label is white at 46 units on a 540-unit-wide canvas, so 46 pixels here.
        const auto white = [](Vec4 c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.8f; };
        const glyphtest::GlyphScore score = glyphtest::MatchGlyphs(*run.shot, run.region, run.label, 46, white);
        EXPECT_GT(score.text, 0.6f) << "the label does not show the glyphs of " << run.label;
        EXPECT_GT(score.text, score.boxes + 0.15f);
    }
    ASSERT_TRUE(runs[0].shot && runs[1].shot);
    EXPECT_GT(glyphtest::RegionDifference(*runs[0].shot, *runs[1].shot, runs[1].region), 0.02f);
}

// A normal start shows something from its very first frame: the splash's blue backdrop with
// the green emblem in the middle and the white loading mark below, never a black window.
TEST_F(Temp, TheLaunchsFirstFrameShowsTheSplash) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const fs::path png = dir / "first.png";
    const GameRun r = RunGame(std::string("DISPLAY=") + display + " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy",
                              "--screen 540x960 --frames 2 --screenshot-at 0 '" + png.string() + "'", dir);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    auto shot = engine::LoadBitmapFile(png);
    ASSERT_TRUE(shot);
    // By hue, not exact colour: a first frame that comes later than the 0.3 s configuration wait
    // (a busy machine) already starts the fade to the title, which darkens everything by up to
    // two thirds; black, the old first frame, fails every check.
    const Vec4 corner = shot->At(20, 20), emblem = shot->At(270, 480 - 120 - 80);
    EXPECT_TRUE(corner.b > 0.15f && corner.b > 1.5f * corner.g && corner.g > 1.5f * corner.r) << "the blue backdrop";
    EXPECT_TRUE(emblem.g > 0.15f && emblem.g > 1.5f * emblem.r && emblem.g > 1.5f * emblem.b) << "the green emblem";
    int light = 0;
    for (int y = 960 - 220 - 42; y < 960 - 220 + 42; ++y) {
        for (int x = 270 - 42; x < 270 + 42; ++x) {
            const Vec4 c = shot->At(x, y);
            light += c.r > 0.3f && std::abs(c.r - c.b) < 0.05f && std::abs(c.g - c.b) < 0.05f;
        }
    }
    EXPECT_GT(light, 200) << "no loading mark";
}

TEST_F(Temp, NoGlContextGivesOneClearMessageAndExitCodeOne) {
    const GameRun r =
        RunGame("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--scene UIShowcase --frames 2", dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.stderrText.find("--headless"), std::string::npos) << r.stderrText;
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
}

TEST_F(Temp, HeadlessRunsWithoutDisplayAndRefusesScreenshots) {
    const GameRun ok = RunGame("env -u DISPLAY", "--headless --scene UIShowcase --frames 20", dir);
    EXPECT_EQ(ok.exitCode, 0) << ok.stderrText;
    const GameRun shot =
        RunGame("env -u DISPLAY", "--headless --scene UIShowcase --frames 5 --screenshot-at 2 x.png", dir);
    EXPECT_EQ(shot.exitCode, 1);
    EXPECT_NE(shot.stderrText.find("--screenshot-at"), std::string::npos);
}

}  // namespace
