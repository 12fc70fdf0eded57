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
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace {

using engine::Vec3;
using engine::Vec4;

// Gives each test its own window, world and render system. gtest skips the test body when SetUp
// skips or fails an assertion but still runs TearDown, so TearDown has to cope with a half-built
// fixture.
class WindowRender : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
        // Both variables must be set before the window is created, because the display connection
        // and the GL driver read them when they start.
        setenv("DISPLAY", display, 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        std::string error;
        engine::WindowOptions o;
        o.width = 200;
        o.height = 300;
        window = engine::Window::Create(o, error);
        ASSERT_TRUE(window) << error;
        // Create is given no window, so the window has to come first and provide the GL context
        // the backend works in.
        auto backend = engine::GlRenderBackend::Create(error);
        ASSERT_TRUE(backend) << error;
        rs = &world.AddSystem<engine::RenderSystem>(std::move(backend), window->drawableWidth(),
                                                    window->drawableHeight());
    }
    void TearDown() override {
        // Drops the backend while the window still exists. `rs` is null when SetUp stopped early.
        if (rs) rs->SetBackend(nullptr);
    }
    // Returns the renderer so that a test can adjust its material before the first tick draws it.
    engine::MeshRenderer& Add(const char* shape, Vec3 pos, Vec3 scale, Vec4 color) {
        auto& go = world.CreateGameObject(shape);
        go.transform().SetPosition(pos);
        go.transform().SetLocalScale(scale);
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.SetPrimitive(shape);
        r.material.color = color;
        return r;
    }
    // Bitmaps count rows from the top, screen points from the bottom: in a 300-row image, y = 5
    // reads row 294.
    Vec4 Pixel(const engine::Bitmap& img, int x, int yFromBottom) { return img.At(x, img.height - 1 - yFromBottom); }

    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // the world owns the render system.
    std::unique_ptr<engine::Window> window;
    engine::World world;
    engine::RenderSystem* rs = nullptr;
};

TEST_F(WindowRender, UnlitBoxShowsItsColourOverTheClearColourAndRightIsPlusX) {
    auto& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = Vec4(0, 0, 1, 1);
    // Unlit, so the pixel can be compared with the exact material colour although the scene has no
    // light.
    Add("box", Vec3(0, 0, 5), Vec3(1), Vec4(1, 0, 0, 1)).material.lit = false;
    Add("box", Vec3(1.5f, 0, 5), Vec3(0.5f), Vec4(0, 1, 0, 1)).material.lit = false;
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 200);
    EXPECT_EQ(img->channels, 3);
    EXPECT_EQ(Pixel(*img, 100, 150), Vec4(1, 0, 0, 1));
    EXPECT_EQ(Pixel(*img, 5, 5), Vec4(0, 0, 1, 1));
    // The camera's own projection picks the pixel, so the check ties WorldToScreenPoint to what
    // was really drawn there.
    const Vec3 green = cam.WorldToScreenPoint(Vec3(1.5f, 0, 5));
    EXPECT_GT(green.x, 100);
    EXPECT_EQ(Pixel(*img, static_cast<int>(green.x), static_cast<int>(green.y)), Vec4(0, 1, 0, 1));
    EXPECT_GT(rs->stats().drawCalls, 0);
}

// A fine black-and-white tiling seen from afar samples the small mipmap levels: a complete,
// box-filtered chain shows the mean grey, a missing level would show black.
TEST_F(WindowRender, MinifiedTilingShowsTheMeanOfItsMipmaps) {
    auto& cam = world.CreateGameObject("cam").AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = Vec4(0, 0, 1, 1);
    auto& quad = Add("box", Vec3(0, 0, 5), Vec3(3, 3, 0.01f), Vec4(1));
    quad.material.lit = false;
    // Two black and two white texels average to 0.5, the grey expected below.
    engine::Bitmap checks(2, 2, 4, Vec4(0, 0, 0, 1));
    checks.Set(1, 0, Vec4(1));
    checks.Set(0, 1, Vec4(1));
    quad.material.texture =
        std::make_shared<const engine::Texture>(checks, engine::Texture::Wrap::Repeat, engine::Texture::Filter::Linear);
    // 512 repeats of two texels put 1024 texels across the box. Even spread over the full
    // 200-pixel width that is more than 5 per pixel, enough to need the smaller levels.
    quad.material.textureScale = engine::Vec2(512, 512);
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    const Vec4 c = Pixel(*img, 100, 150);
    // The clear colour has no red, so a value near 0.5 also shows that the box was hit.
    EXPECT_NEAR(c.r, 0.5f, 0.08f);
    EXPECT_NEAR(c.g, 0.5f, 0.08f);
    EXPECT_NEAR(c.b, 0.5f, 0.08f);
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
    // The box spans heights 1 to 2. At 60 degrees a shadow shifts by about 0.58 per unit of
    // height, so it covers the ground from about z = 0.08 to 1.65. Seen from height 10, the box's
    // top edge hides the ground up to about z = 0.63. The point at z = 0.9 is therefore in shadow
    // and still visible.
    Add("box", Vec3(0, 1.5f, 0), Vec3(1), Vec4(1));
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    // The sun leans towards +z, so the box's shadow falls on the ground beyond it.
    const Vec3 shade = cam.WorldToScreenPoint(Vec3(0, 0, 0.9f));
    // Same z but well to the side of the box, which is only 0.5 wide each way, so the sun reaches
    // it.
    const Vec3 open = cam.WorldToScreenPoint(Vec3(2.5f, 0, 0.9f));
    const float dark = Pixel(*img, int(shade.x), int(shade.y)).r;
    const float lit = Pixel(*img, int(open.x), int(open.y)).r;
    // A ratio keeps the check independent of the light's absolute brightness.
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
    // Given as x, y, width and height in fractions of the screen: here columns 100 to 199, which
    // holds the pixel read at 180 but not the one at 20.
    front.rect = Vec4(0.5f, 0, 0.5f, 1);  // right half
    auto& hidden = world.CreateGameObject("hidden").AddComponent<engine::Camera>();
    hidden.clearFlags = engine::CameraClearFlags::SolidColor;
    hidden.backgroundColor = Vec4(0, 1, 0, 1);
    // The highest depth would paint last, so if the disabled camera were drawn at all, green would
    // replace the colours checked below.
    hidden.depth = 20;
    hidden.SetEnabled(false);
    world.Tick(1.0 / 60);
    auto img = rs->CaptureScreen();
    ASSERT_TRUE(img);
    EXPECT_EQ(Pixel(*img, 20, 150), Vec4(0, 0, 1, 1));
    EXPECT_EQ(Pixel(*img, 180, 150), Vec4(1, 0, 0, 1));
}

TEST_F(WindowRender, UiQuadsShareTheAtlasAndOverflowStillDrawsRight) {
    // Twelve distinct textures too large for the atlas to hold at once, then plain quads.
    const int n = 12;
    std::vector<std::shared_ptr<const engine::Texture>> textures;
    std::vector<Vec4> colours;
    for (int i = 0; i < n; ++i) {
        // Neighbours in a row get different colours, so a quad drawn with the wrong texture shows:
        // i = 1 gives (0.5, 0, 1) and i = 2 gives (1, 0, 0).
        colours.push_back(Vec4((i % 3) / 2.0f, ((i / 3) % 2) * 1.0f, (i % 2) * 1.0f, 1));
        textures.push_back(std::make_shared<const engine::Texture>(engine::Bitmap(500, 120, 4, colours.back()),
                                                                   engine::Texture::Wrap::Clamp));
    }
    engine::UiDrawList list;
    auto quadAt = [](float x, float y, float size) {
        return std::array<engine::Vec2, 4>{engine::Vec2(x, y), engine::Vec2(x + size, y),
                                           engine::Vec2(x + size, y + size), engine::Vec2(x, y + size)};
    };
    // Six quads to a row, 30 pixels wide and 32 apart, end at 195 and so fit the 200-pixel window.
    for (int i = 0; i < n; ++i)
        list.AddQuad(quadAt(5.0f + (i % 6) * 32, 5.0f + (i / 6) * 32, 30), Vec4(0, 0, 1, 1), Vec4(1), textures[i], {});
    list.AddQuad(quadAt(5, 200, 30), Vec4(0, 0, 1, 1), Vec4(1, 1, 0, 1), nullptr, {});
    // Drives the backend directly, with no camera or tick: the frame has to begin before the list
    // is drawn and the pixels are read.
    rs->backend().BeginFrame(rs->screenWidth(), rs->screenHeight());
    rs->backend().DrawUi(list);
    auto img = rs->backend().ReadPixels(engine::PixelRect{0, 0, rs->screenWidth(), rs->screenHeight()});
    ASSERT_TRUE(img);
    for (int i = 0; i < n; ++i) {
        // Samples the middle of each quad, 15 pixels in from its corner: i = 7 starts at (37, 37)
        // and is read at (52, 52).
        const Vec4 got = Pixel(*img, 20 + (i % 6) * 32, 20 + (i / 6) * 32);
        EXPECT_LT(glm::length(got - colours[i]), 0.01f) << i;
    }
    EXPECT_EQ(Pixel(*img, 20, 215), Vec4(1, 1, 0, 1));
    // Small textures and plain colours all come from the atlas: one draw for the lot.
    engine::UiDrawList small;
    // Textured and plain quads alternate, so without a common atlas the texture would have to
    // change between neighbours and the draw count would rise.
    for (int i = 0; i < 6; ++i) {
        small.AddQuad(quadAt(5.0f + i * 32, 100, 30), Vec4(0, 0, 1, 1), Vec4(1),
                      i % 2 ? nullptr
                            : std::make_shared<const engine::Texture>(engine::Bitmap(16, 8, 4, colours[i]),
                                                                      engine::Texture::Wrap::Clamp),
                      {});
    }
    // A new frame, so that the count below covers this list alone and not the draws of the first
    // one.
    rs->backend().BeginFrame(rs->screenWidth(), rs->screenHeight());
    rs->backend().DrawUi(small);
    EXPECT_EQ(rs->backend().drawCalls(), 1);
    img = rs->backend().ReadPixels(engine::PixelRect{0, 0, rs->screenWidth(), rs->screenHeight()});
    ASSERT_TRUE(img);
    EXPECT_LT(glm::length(Pixel(*img, 20, 115) - colours[0]), 0.01f);
    EXPECT_EQ(Pixel(*img, 52, 115), Vec4(1));
}

TEST_F(WindowRender, TinyAndHugeScreensKeepWorking) {
    world.CreateGameObject("cam").AddComponent<engine::Camera>();
    Add("sphere", Vec3(0, 0, 4), Vec3(1), Vec4(1));
    // The sizes differ from the real window's on purpose. A size of 0 x 0 must still be held to at
    // least 1, which keeps divisions by the screen size defined. No pixels are checked; getting
    // through the tick is the point.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{4096, 4096}}) {
        rs->SetScreenSize(w, h);
        world.Tick(1.0 / 60);
        EXPECT_GE(rs->screenWidth(), 1);
    }
}

}  // namespace
