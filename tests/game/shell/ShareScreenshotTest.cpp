// The screenshot share in a real window under Xvfb (Mesa's software renderer):
// the JPEG it writes is W x H/2 of the finished frame, the upper half after a
// clear and the middle half for a new ball. Without KELVARIN_TEST_DISPLAY it skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBuild.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/ShareSheet.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

using engine::Vec4;

// SetUp builds a real window, a GL backend and a world showing four coloured bands; Share then
// runs the screenshot coroutine and loads the file it wrote. The colours found in that file tell
// which part of the screen was taken.
class ShareScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
        // The skip leaves SetUp at once, so window and rs stay null; TearDown still runs and has
        // to cope with that.
        if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
        // Both variables must be set before the window is created: the first chooses the X server
        // to connect to, the second makes Mesa render in software.
        setenv("DISPLAY", display, 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        engine::WindowOptions o;
        o.width = 200;
        o.height = 301;  // odd, so the half height rounds down
        window = engine::Window::Create(o, error);
        ASSERT_TRUE(window) << error;
        // The backend comes after the window because GL calls need a current context.
        auto backend = engine::GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        // The size actually received is used from here on, for the systems, the canvas and the
        // expected picture, and may differ from the one asked for.
        width = window->drawableWidth();
        height = window->drawableHeight();
        rs = &world.AddSystem<engine::RenderSystem>(std::move(backend), width, height);
        world.AddSystem<engine::UISystem>(world, width, height);
        auto& cam = world.CreateGameObject("Camera").AddComponent<engine::Camera>();
        cam.clearFlags = engine::CameraClearFlags::SolidColor;
        cam.backgroundColor = Vec4(0, 0, 0, 1);
        // Four bands from the bottom: blue, green, red, white.
        engine::GameObject& canvas = engine::CreateCanvas(world, "Canvas", engine::Vec2(width, height), 0.5f);
        const Vec4 bands[] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& band = engine::CreateStretchedUiObject(world, "Band", canvas);
            auto& rt = *band.GetComponent<engine::RectTransform>();
            // Anchors count from the bottom, so band 2, red, spans 0.5 to 0.75 of the height and
            // band 3, white, the quarter above it.
            rt.anchorMin = engine::Vec2(0, 0.25f * i);
            rt.anchorMax = engine::Vec2(1, 0.25f * (i + 1));
            band.AddComponent<engine::Image>().color = bands[i];
        }
        engine::GameObject& go = world.CreateGameObject("AppManager");
        go.AddComponent<Data>(prefs);
        app = &go.AddComponent<AppManager>();
        app->SetTemporaryCachePath(cache.path() / "cache");
    }
    void TearDown() override {
        // Drops the backend while the window still exists, since its GL objects belong to that
        // window's context. rs is null after a skip or an early failure.
        if (rs) rs->SetBackend(nullptr);
    }
    engine::Bitmap Share(bool upside) {
        app->StartCoroutine(app->PostShareMediaScreenshot("msg", upside));
        // One tick runs the coroutine through the finished frame to the written file, which is why
        // the file can be loaded on the next line.
        world.Tick(1.0 / 60);
        auto img = engine::LoadBitmapFile(app->GetPathForSaveShareImage());
        // Not an ASSERT, which would need a function returning void; a failed load is reported
        // here and gives an empty bitmap.
        EXPECT_TRUE(img);
        // The share opened its sheet over the screen; the next capture must see the bands again.
        if (engine::GameObject* sheet = world.Find("ShareSheetCanvas")) world.DestroyImmediate(*sheet);
        return img ? *img : engine::Bitmap();
    }
    static void ExpectNear(Vec4 got, Vec4 want, const char* where) {
        // Only red, green and blue are compared, as a JPEG has no alpha, and the tolerance leaves
        // room for its lossy colours.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 0.12f) << where << " channel " << c;
    }

    testutil::TempDir cache;
    engine::PlayerPrefs prefs;
    std::unique_ptr<engine::Window> window;
    // Declared after the window, so it is destroyed before it.
    engine::World world;
    engine::RenderSystem* rs = nullptr;
    AppManager* app = nullptr;
    int width = 0, height = 0;
};

TEST_F(ShareScreenshot, WritesAJpegOfTheUpperOrMiddleHalfRoundedDown) {
    // An even height would not show the rounding: 301 / 2 gives 150 rows.
    ASSERT_EQ(height % 2, 1) << "the window keeps the odd height asked for";
    const engine::Bitmap upper = Share(true);
    EXPECT_EQ(upper.width, width);
    EXPECT_EQ(upper.height, height / 2);
    // Rows count from the top. In 150 rows the two samples are rows 37 and 112, each near the
    // middle of its 75-row band and well away from the edge where JPEG blurs the colours.
    ExpectNear(upper.At(width / 2, upper.height / 4), Vec4(1, 1, 1, 1), "upper half, top");
    ExpectNear(upper.At(width / 2, upper.height * 3 / 4), Vec4(1, 0, 0, 1), "upper half, bottom");

    // The earlier file is replaced.
    const engine::Bitmap middle = Share(false);
    EXPECT_EQ(middle.width, width);
    EXPECT_EQ(middle.height, height / 2);
    // The middle half runs from 0.25 to 0.75 of the screen, so the same two rows now fall in the
    // red and the green band.
    ExpectNear(middle.At(width / 2, middle.height / 4), Vec4(1, 0, 0, 1), "middle half, top");
    ExpectNear(middle.At(width / 2, middle.height * 3 / 4), Vec4(0, 1, 0, 1), "middle half, bottom");
}

// A window only a few pixels high still gives a JPEG of its half; one pixel high has no
// half to take, and the sheet says so instead of sharing a broken file.
TEST(ShareScreenshotTiny, AFewPixelsGiveAJpegAndOnePixelSaysWhyNot) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Halving rounds down: 3 gives a picture one row high, 1 gives none.
    for (const int h : {3, 1}) {
        SCOPED_TRACE(h);
        // A new folder for each height, so that the file written for 3 cannot be mistaken for one
        // written for 1.
        testutil::TempDir cache;
        engine::PlayerPrefs prefs;
        std::string error;
        engine::WindowOptions o;
        o.width = 4;
        o.height = h;
        auto window = engine::Window::Create(o, error);
        ASSERT_TRUE(window) << error;
        auto backend = engine::GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        const int width = window->drawableWidth(), height = window->drawableHeight();
        // Some window systems enforce a minimum size, and then there is nothing to test. The skip
        // ends the whole test, not just this height.
        if (height != h) GTEST_SKIP() << "the window system gave " << width << "x" << height;
        // Created after the window and inside the loop, so each world is gone before its window
        // is.
        engine::World world;
        auto& rs = world.AddSystem<engine::RenderSystem>(std::move(backend), width, height);
        world.AddSystem<engine::UISystem>(world, width, height);
        engine::GameObject& go = world.CreateGameObject("AppManager");
        go.AddComponent<Data>(prefs);
        AppManager& app = go.AddComponent<AppManager>();
        app.SetTemporaryCachePath(cache.path());
        app.StartCoroutine(app.PostShareMediaScreenshot("msg", true));
        world.Tick(1.0 / 60);
        engine::GameObject* sheet = world.Find("ShareSheetCanvas/ShareSheet");
        ASSERT_NE(sheet, nullptr) << "the sheet opens either way";
        const auto img = engine::LoadBitmapFile(app.GetPathForSaveShareImage());
        // With a picture the status stays empty; a text there stands for a failure.
        if (h == 3) {
            ASSERT_TRUE(img) << "a valid JPEG";
            EXPECT_EQ(img->width, width);
            EXPECT_EQ(img->height, 1);
            EXPECT_TRUE(sheet->GetComponent<ShareSheet>()->status().empty());
        } else {
            // Nothing may be left at the path, not even an empty file.
            EXPECT_FALSE(std::filesystem::exists(app.GetPathForSaveShareImage()));
            EXPECT_NE(sheet->GetComponent<ShareSheet>()->status().find("too small"), std::string::npos);
        }
        world.DestroyImmediate(*sheet);
        // As in the fixture's TearDown, the backend goes before the window.
        rs.SetBackend(nullptr);
    }
}

}  // namespace
}  // namespace game
