// End to end under Xvfb: a course whose flag the tee does not show opens in a real window
// with the look at the course and its "Tap to play" line, and a tap ends it: the ball view
// comes back with its course-view button, and the tap shot nothing. Without
// KELVARIN_TEST_DISPLAY (scripts/test sets it) the test skips; with
// KELVARIN_KEEP_SCREENSHOTS the pictures are kept in that folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "game/play/CourseIntro.h"
#include "game/play/GameController.h"
#include "game/play/StartPiece.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "tests/game/play/AppWindowFixture.h"

namespace {

using engine::Vec4;

constexpr const char* kSwitch = "HUD/SafeArea/PanelCameraSwitch/ButtonCameraSwitch";
// Course 4 turns out of the tee view's frame: the look opens it.
constexpr int kHiddenFlagCourse = 3;

bool Orange(Vec4 c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.35f; }

// Share of the pixels inside a UI element's rectangle that are near white.
double WhiteShare(playtest::AppWindow& win, const engine::Bitmap& b, const char* path) {
    int white = 0, all = 0;
    for (int i = 0; i < 48; ++i) {
        for (int j = 0; j < 12; ++j) {
            const Vec4 c = win.ColourAt(b, path, (i + 0.5f) / 48, (j + 0.5f) / 12);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            ++all;
        }
    }
    return double(white) / all;
}

TEST(CourseIntroWindow, TheLookIsDrawnWithItsHintAndATapBringsBackTheBallView) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    playtest::AppWindow win("en");
    ASSERT_TRUE(win.Start());
    game::AppManager::Instance(win.world)->Data->SetCourseScore(0, 1);
    game::AppManager::currentSelectLevel(win.world) = kHiddenFlagCourse;
    ASSERT_TRUE(win.world.LoadSceneImmediate("Game"));
    // Few frames: a window's frames run on the wall clock, and a loaded machine could let the
    // look end by itself before it is pictured.
    win.Frames(3);
    auto& gc = *win.world.FindObjectOfType<game::GameController>();
    ASSERT_NE(gc.courseIntro, nullptr) << "course " << kHiddenFlagCourse + 1 << " shows its flag from the tee now";
    ASSERT_TRUE(gc.courseIntro->IsPlaying());
    const auto look = win.Capture("intro_look.png");
    ASSERT_TRUE(look);
    EXPECT_GT(WhiteShare(win, *look, "HUD/CourseIntro/Hint"), 0.02) << "the hint is not drawn";

    // A press and release in the middle of the screen, through the window's input queue.
    const engine::Vec2 middle(float(win.platform.screenWidth()) / 2, float(win.platform.screenHeight()) / 2);
    win.input->QueuePointer(engine::PointerEvent::Kind::Down, middle);
    win.Frames(2);
    win.input->QueuePointer(engine::PointerEvent::Kind::Up, middle);
    win.Frames(10);
    const auto ball = win.Capture("intro_after_tap.png");
    ASSERT_TRUE(ball);
    EXPECT_FALSE(gc.courseIntro->IsPlaying());
    EXPECT_TRUE(Orange(win.ColourAt(*ball, kSwitch, 0.5f, 0.12f))) << "the course-view button is not back";
    EXPECT_FALSE(Orange(win.ColourAt(*look, kSwitch, 0.5f, 0.12f))) << "the course-view button showed during the look";
    EXPECT_EQ(gc.startPiece->hits, 0) << "the tap that ended the look putted";
    EXPECT_FALSE(gc.flagCameraSwitch);
}

}  // namespace
