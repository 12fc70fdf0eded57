/*
 * Checks that ball templates are turned into usable pictures and that the game picks those
 * pictures up. The first test renders all 36 balls from the content sources, compares each with
 * the file the build wrote, and measures its shape, shading and difference from the others. The
 * second gives the renderer a small content tree with faulty templates and expects no picture and
 * a telling error. The last writes a rendered picture to a temporary folder and reads it back
 * through the game's own lookup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "game/play/HudArt.h"
#include "tools/ballpics/BallPictureRenderer.h"

namespace {

namespace fs = std::filesystem;

// The number is padded to two digits, so 5 gives "Ball/Ball05". The first test cuts off the five
// characters of "Ball/" to get the file name.
std::string BallPath(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Ball/Ball%02d", n);
    return name;
}

struct TempDir {
    fs::path path;
    TempDir() {
        // The test's name is part of the path, so the tests here do not share a folder. The seed
        // may repeat between runs, so whatever an earlier run left there is removed first.
        path = fs::temp_directory_path() /
               ("kelvarin-ballpics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Averages the difference over all bytes and scales it to the range 0 to 1: if every byte differs
// by 51, the result is 0.2. Both pictures must have the same size and must not be empty.
double MeanDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size()) / 255.0;
}

}  // namespace

// Every shipped ball gives a picture that is a ball: transparent corners, a round body
// covering about the disc it should, shading across it, and no two balls alike. The
// build has written the same pictures for the game.
TEST(BallPictureRenderer, EveryBallIsAShadedDiscOnATransparentGround) {
    constexpr int kSize = 128;
    ballpics::BallPictureRenderer renderer(KELVARIN_CONTENT_SOURCE_DIR);
    std::vector<engine::Bitmap> pictures;
    for (int n = 0; n < 36; ++n) {
        SCOPED_TRACE(BallPath(n));
        auto pic = renderer.Render(BallPath(n), kSize);
        ASSERT_TRUE(pic.has_value()) << renderer.error();
        ASSERT_EQ(pic->width, kSize);
        ASSERT_EQ(pic->height, kSize);
        const auto written = engine::LoadBitmapFile(
            fs::path(KELVARIN_CONTENT_BUILD_DIR) / game::HudArt::kBallPictureFolder / (BallPath(n).substr(5) + ".png"));
        ASSERT_TRUE(written.has_value());
        EXPECT_EQ(written->pixels, pic->pixels);
        // The four corners and two points near the sides at mid-height. A ball 88% wide leaves a
        // margin of over 7 pixels on each side, so x = 2 and x = 125 must be empty.
        for (auto [x, y] : {std::pair{0, 0},
                            {kSize - 1, 0},
                            {0, kSize - 1},
                            {kSize - 1, kSize - 1},
                            {2, kSize / 2},
                            {kSize - 3, kSize / 2}}) {
            EXPECT_EQ(pic->At(x, y).a, 0.0f) << x << "," << y;
        }
        int covered = 0;
        double lum = 0, lum2 = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const engine::Vec4 c = pic->At(x, y);
                // Faint pixels are left out of both the area and the brightness figures.
                if (c.a < 0.2f) continue;
                ++covered;
                const double l = 0.3 * c.r + 0.6 * c.g + 0.1 * c.b;
                lum += l;
                lum2 += l * l;
            }
        }
        // The ball spans 88% of the picture: a disc of about 61% of its area.
        const double share = covered / double(kSize * kSize);
        EXPECT_GT(share, 0.55);
        EXPECT_LT(share, 0.66);
        const double mean = lum / covered;
        // Glowing balls are unlit, so their texture alone must keep them from a flat disc.
        EXPECT_GT(std::sqrt(lum2 / covered - mean * mean), 0.015) << "a flat picture";
        pictures.push_back(std::move(*pic));
    }
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (size_t j = i + 1; j < pictures.size(); ++j) {
            // Transparent ground counts in this average too, so the balls themselves have to
            // differ by more than 0.01.
            EXPECT_GT(MeanDifference(pictures[i], pictures[j]), 0.01) << "balls " << i << " and " << j << " look alike";
        }
    }
}

TEST(BallPictureRenderer, RefusesTemplatesItCannotDraw) {
    TempDir dir;
    fs::create_directories(dir.path / "prefabs" / "Ball");
    // Each temporary stream is closed at the end of its statement, so the files are complete
    // before the renderer reads them.
    std::ofstream(dir.path / "prefabs" / "Ball" / "NoTexture.json")
        << R"({"name": "NoTexture", "children": [{"name": "Model", "components": [)"
           R"({"type": "MeshRenderer", "mesh": "sphere", "texture": "textures/none.png"}]}]})";
    std::ofstream(dir.path / "prefabs" / "Ball" / "Empty.json") << R"({"name": "Empty"})";
    std::ofstream(dir.path / "prefabs" / "Ball" / "Broken.json") << R"({"name": )";
    ballpics::BallPictureRenderer renderer(dir.path);
    struct Case {
        const char* path;
        const char* says;
    };
    for (const Case c : {Case{"Ball/Missing", "Missing"}, Case{"Ball/Broken", "Broken"},
                         Case{"Ball/NoTexture", "texture"}, Case{"Ball/Empty", "nothing to draw"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(renderer.Render(c.path).has_value());
        // One renderer handles all the cases, so its error has to speak of the latest call.
        EXPECT_NE(renderer.error().find(c.says), std::string::npos) << renderer.error();
    }
}

// The game shows the file the build wrote, and the drawn stand-in when it is missing.
TEST(BallPictureRenderer, GameReadsTheWrittenPictureAndFallsBackWithoutIt) {
    TempDir dir;
    ballpics::BallPictureRenderer renderer(KELVARIN_CONTENT_SOURCE_DIR);
    auto pic = renderer.Render(BallPath(5));
    ASSERT_TRUE(pic.has_value()) << renderer.error();
    fs::create_directories(dir.path / game::HudArt::kBallPictureFolder);
    ASSERT_TRUE(
        engine::WriteFileBytes(dir.path / game::HudArt::kBallPictureFolder / "Ball05.png", engine::EncodePng(*pic)));

    const engine::Sprite shown = game::HudArt::BallPicture(dir.path, 5);
    ASSERT_NE(shown.texture, nullptr);
    // PNG is lossless, so the pixels have to come back exactly as rendered.
    EXPECT_EQ(shown.texture->image().pixels, pic->pixels);

    // Only ball 5 was written to this folder, so ball 6 has to come from the overload that takes
    // no folder.
    const engine::Sprite standIn = game::HudArt::BallPicture(dir.path, 6);
    ASSERT_NE(standIn.texture, nullptr);
    EXPECT_EQ(standIn.texture->image().pixels, game::HudArt::BallPicture(6).texture->image().pixels);
}
