// The OpenGL ES backend in a real window under Xvfb (Mesa's software renderer).
// Without KELVARIN_TEST_DISPLAY these tests skip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using engine::Vec3;
using engine::Vec4;

class WindowRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
        setenv("DISPLAY", display, 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        engine::WindowOptions o;
        o.width = 200;
        o.height = 300;
        window = engine::Window::Create(o, error);
        ASSERT_TRUE(window) << error;
        auto backend = engine::GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        rs = &world.AddSystem<engine::RenderSystem>(std::move(backend), window->drawableWidth(), window->drawableHeight());
    }
    void TearDown() override {
        if (rs) rs->SetBackend(nullptr);
    }
    engine::MeshRenderer& Add(const char* shape, Vec3 pos, Vec3 scale, Vec4 color) {
        auto& go = world.CreateGameObject(shape);
        go.transform().SetPosition(pos);
        go.transform().SetLocalScale(scale);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.SetPrimitive(shape);
        r.material.color = color;
        return r;
    }
    Vec4 Pixel(const engine::Bitmap& img, int x, int yFromBottom) { return img.At(x, img.height - 1 - yFromBottom); }

    std::unique_ptr<engine::Window> window;
    engine::World world;
    engine::RenderSystem* rs = nullptr;
};

TEST_F(WindowRender, UnlitBoxShowsItsColourOverTheClearColourAndRightIsPlusX) {
    auto& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = Vec4(0, 0, 1, 1);
    Add("box", Vec3(0, 0, 5), Vec3(1), Vec4(1, 0, 0, 1)).material.lit = false;
    Add("box", Vec3(1.5f, 0, 5), Vec3(0.5f), Vec4(0, 1, 0, 1)).material.lit = false;
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 200);
    EXPECT_EQ(img->channels, 3);
    EXPECT_EQ(Pixel(*img, 100, 150), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(*img, 5, 5), Vec4(0, 0, 1, 1));
    const Vec3 green = cam.WorldToScreenPoint(Vec3(1.5f, 0, 5));
    EXPECT_GT(green.x, 100);
    EXPECT_EQ(Pixel(*img, static_cast<int>(green.x), static_cast<int>(green.y)), Vec4(0, 1, 0, 1));
    EXPECT_GT(rs->stats().drawCalls, 0);
}

TEST_F(WindowRender, ShadowDarkensTheGroundUnderAPiece) {
    auto& camGo = world.CreateGameObject("cam");
    camGo.transform().SetPosition(Vec3(0, 10, 0));
    camGo.transform().SetEulerAngles(Vec3(90, 0, 0));  // straight down
    auto& cam = camGo.AddComponent<engine::Camera>();
    auto& sun = world.CreateGameObject("sun");
    sun.transform().SetEulerAngles(Vec3(60, 0, 0));
    sun.AddComponent<engine::Light>().shadowStrength = 1.0f;
    Add("plane", Vec3(0), Vec3(1), Vec4(1));
    Add("box", Vec3(0, 1.5f, 0), Vec3(1), Vec4(1));
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    // The sun leans towards +z, so the box's shadow falls on the ground beyond it.
    const Vec3 shade = cam.WorldToScreenPoint(Vec3(0, 0, 0.9f));
    const Vec3 open = cam.WorldToScreenPoint(Vec3(2.5f, 0, 0.9f));
    const float dark = Pixel(*img, int(shade.x), int(shade.y)).r;
    const float lit = Pixel(*img, int(open.x), int(open.y)).r;
    EXPECT_LT(dark, lit * 0.7f) << dark << " vs " << lit;
}

TEST_F(WindowRender, CamerasCompositeInDepthOrderInsideTheirRects) {
    auto& back = world.CreateGameObject("back").AddComponent<engine::Camera>();
    back.clearFlags = engine::CameraClearFlags::SolidColor;
    back.backgroundColor = Vec4(0, 0, 1, 1);
    back.depth = 5;
    auto& front = world.CreateGameObject("front").AddComponent<engine::Camera>();
    front.clearFlags = engine::CameraClearFlags::SolidColor;
    front.backgroundColor = Vec4(1, 0, 0, 1);
    front.depth = 9;
    front.rect = Vec4(0.5f, 0, 0.5f, 1);  // right half
    auto& hidden = world.CreateGameObject("hidden").AddComponent<engine::Camera>();
    hidden.clearFlags = engine::CameraClearFlags::SolidColor;
    hidden.backgroundColor = Vec4(0, 1, 0, 1);
    hidden.depth = 20;
    hidden.SetEnabled(false);
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    EXPECT_EQ(Pixel(*img, 20, 150), Vec4(0, 0, 1, 1));
    EXPECT_EQ(Pixel(*img, 180, 150), Vec4(1, 0, 0, 1));
}

TEST_F(WindowRender, TinyAndHugeScreensKeepWorking) {
    world.CreateGameObject("cam").AddComponent<engine::Camera>();
    Add("sphere", Vec3(0, 0, 4), Vec3(1), Vec4(1));
    for (auto [w, h] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{4096, 4096}}) {
        rs->SetScreenSize(w, h);
        world.Tick(1.0 / 60);
        EXPECT_GE(rs->screenWidth(), 1);
    }
}

}  // namespace
