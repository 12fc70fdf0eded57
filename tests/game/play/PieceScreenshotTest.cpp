// What a player sees: the first placeholder course drawn from behind the tee under the
// test display. Runs only where KELVARIN_TEST_DISPLAY names a display (scripts/test
// starts Xvfb).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Bitmap.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary as a separate process on the test display, has it save a picture of the
// course preview, and judges that picture by counting pixels. A first pass counts magenta and
// finds the box around the red flag; a second counts white inside that box, where the number
// should be.
TEST(PieceScreenshot, TheFlagAndItsNumberShowFromTheTeeWithEveryTexture) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("kelvarin-pieceshot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path png = dir / "course1.png";
    const std::string cmd = std::string("DISPLAY=") + display +
                            " LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy KELVARIN_PREVIEW_COURSE=1 '" +
                            KELVARIN_BINARY + "' --data-dir '" + dir.string() +
                            "' --scene CoursePreview --screen 540x960 --frames 22 --screenshot-at 20 '" + png.string() +
                            "' > '" + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto shot = engine::LoadBitmapFile(png);
    ASSERT_TRUE(shot);

    int magenta = 0, flagRed = 0, glyphWhiteInFlag = 0;
    // The limits start inside out, so the first red pixel sets all four.
    int redMinX = shot->width, redMaxX = 0, redMinY = shot->height, redMaxY = 0;
    for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x) {
            const engine::Vec4 c = shot->At(x, y);
            magenta += c.r > 0.9f && c.g < 0.15f && c.b > 0.9f;
            if (c.r > 0.6f && c.g < 0.25f && c.b < 0.25f) {
                ++flagRed;
                redMinX = std::min(redMinX, x), redMaxX = std::max(redMaxX, x);
                redMinY = std::min(redMinY, y), redMaxY = std::max(redMaxY, y);
            }
        }
    }
    EXPECT_EQ(magenta, 0) << "a mesh or texture is missing";
    // Stops here when there is no flag, since the box searched below would mean nothing.
    ASSERT_GT(flagRed, 200) << "no flag in view";
    // Rows count downwards, so redMaxY is the flag's lowest row; in a 960-pixel picture it must be
    // above row 480.
    EXPECT_LT(redMaxY, shot->height / 2) << "the flag should stand above the lane, in the upper half";
    for (int y = redMinY; y <= redMaxY; ++y) {
        for (int x = redMinX; x <= redMaxX; ++x) {
            const engine::Vec4 c = shot->At(x, y);
            glyphWhiteInFlag += c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
        }
    }
    EXPECT_GT(glyphWhiteInFlag, 30) << "the number on the flag is missing";
    fs::remove_all(dir);
}

}  // namespace
