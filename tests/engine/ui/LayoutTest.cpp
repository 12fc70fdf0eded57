// Anchored rectangles under the canvas scaler: where elements land on the screen
// for different screen sizes and both ways of matching the reference resolution.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::Vec2;

void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
}

TEST_F(UiFixture, AnchorsAndPivotsPlaceRectanglesForEachScreenAndMatchMode) {
    struct Case {
        int w, h;
        float match;
        float scale;  // expected pixels per canvas unit
    };
    // Reference 1080 x 1920.
    const Case cases[] = {
        {540, 960, 0, 0.5f},  // same aspect: both modes agree
        {540, 960, 1, 0.5f},
        {1080, 2340, 0, 1.0f},  // a tall phone, matched by width
        {1080, 2340, 1, 2340.0f / 1920.0f},
        {1080, 2340, 0.5f, std::sqrt(2340.0f / 1920.0f)},
    };
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(1080, 1920), 0);
    // Top right corner, pivot at its own top right, 10 in and 20 down.
    auto& corner = engine::CreateUiObject(world, "Corner", canvas, Vec2(1, 1), Vec2(-10, -20), Vec2(200, 100));
    Rt(corner).pivot = Vec2(1, 1);
    // Stretched along the bottom with 50-unit margins, 120 high.
    auto& footer = engine::CreateUiObject(world, "Footer", canvas, Vec2(0, 0), Vec2(0, 0), Vec2(-100, 120));
    Rt(footer).anchorMax = Vec2(1, 0);
    Rt(footer).pivot = Vec2(0.5f, 0);
    // A child centred in the corner box, scaled by 2.
    auto& child = engine::CreateUiObject(world, "Child", corner, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(10, 10));
    child.transform().SetLocalScale(engine::Vec3(2, 2, 1));

    for (const Case& c : cases) {
        render.SetScreenSize(c.w, c.h);
        canvas.GetComponent<engine::CanvasScaler>()->matchWidthOrHeight = c.match;
        ui.UpdateLayout();
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        const float s = c.scale;
        const auto cc = Rt(corner).GetScreenCorners();
        ExpectNear(cc[2], Vec2(c.w - 10 * s, c.h - 20 * s), what + " corner top right");
        ExpectNear(cc[0], Vec2(c.w - 210 * s, c.h - 120 * s), what + " corner bottom left");
        const auto fc = Rt(footer).GetScreenCorners();
        ExpectNear(fc[0], Vec2(50 * s, 0), what + " footer bottom left");
        ExpectNear(fc[2], Vec2(c.w - 50 * s, 120 * s), what + " footer top right");
        EXPECT_NEAR(Rt(footer).rect().width, c.w / s - 100, 0.01f) << what;
        const auto kc = Rt(child).GetScreenCorners();
        EXPECT_NEAR(kc[2].x - kc[0].x, 20 * s, 0.01f) << what;
        ExpectNear(Rt(child).ScreenCenter(), Vec2(c.w - 110 * s, c.h - 70 * s), what + " child centre");
    }
}

TEST_F(UiFixture, ConstantPixelSizeIgnoresTheScreenAndRotationTurnsAboutThePivot) {
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(1080, 1920), 0);
    auto* scaler = canvas.GetComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    auto& box = engine::CreateUiObject(world, "Box", canvas, Vec2(0, 0), Vec2(100, 100), Vec2(40, 20));
    box.transform().SetLocalEulerAngles(engine::Vec3(0, 0, 90));
    for (auto [w, h] : {std::pair{540, 960}, std::pair{2000, 800}}) {
        render.SetScreenSize(w, h);
        ui.UpdateLayout();
        ExpectNear(Rt(box).ScreenCenter(), Vec2(200, 200), "centre");
        const auto c = Rt(box).GetScreenCorners();
        // 90 degrees counter-clockwise: the 40-wide box now stands 40 tall.
        EXPECT_NEAR(std::abs(c[2].y - c[0].y), 80, 0.01f);
        EXPECT_NEAR(std::abs(c[2].x - c[0].x), 40, 0.01f);
    }
}

// An element keeps its last layout while nothing it depends on changed; each of these
// changes, made after a layout, must still move it.
TEST_F(UiFixture, EveryChangeAfterALayoutMovesTheElement) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject& parent, engine::GameObject& box)> change;
    };
    const Case cases[] = {
        {"anchored position", [](auto&, auto& box) { Rt(box).anchoredPosition.x += 30; }},
        {"size delta", [](auto&, auto& box) { Rt(box).sizeDelta.y += 40; }},
        {"anchors", [](auto&, auto& box) { Rt(box).anchorMin = Rt(box).anchorMax = Vec2(0.25f, 0.5f); }},
        {"pivot", [](auto&, auto& box) { Rt(box).pivot = Vec2(0, 1); }},
        {"transition scale", [](auto&, auto& box) { Rt(box).transitionScale = 0.5f; }},
        {"local scale", [](auto&, auto& box) { box.transform().SetLocalScale(engine::Vec3(2, 2, 1)); }},
        {"rotation", [](auto&, auto& box) { box.transform().SetLocalEulerAngles(engine::Vec3(0, 0, 90)); }},
        {"parent's size", [](auto& parent, auto&) { Rt(parent).sizeDelta.x += 100; }},
        {"parent's position", [](auto& parent, auto&) { Rt(parent).anchoredPosition.y -= 50; }},
        {"grandparent's scale",
         [](auto& parent, auto&) { parent.transform().parent()->SetLocalScale(engine::Vec3(0.5f, 0.5f, 1)); }},
    };
    // Laid out by hand; and in a World that draws nothing, where a frame without pointer
    // events lays nothing out and the rectangle's own getters have to ask for the layout.
    for (const bool drawsNothing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (drawsNothing ? ", nothing drawn" : ""));
            engine::World w;
            w.AddSystem<engine::RenderSystem>(nullptr, 540, 960);
            auto& layout = w.AddSystem<engine::UISystem>(w);
            layout.SetSkipDrawListWhenNotDrawing(drawsNothing);
            auto& canvas = engine::CreateCanvas(w, "Canvas", Vec2(1080, 1920), 0);
            auto& holder = engine::CreateUiObject(w, "Holder", canvas, Vec2(0.5f), Vec2(0), Vec2(800, 800));
            auto& parent = engine::CreateUiObject(w, "Parent", holder, Vec2(0.5f), Vec2(0), Vec2(400, 300));
            auto& box = engine::CreateUiObject(w, "Box", parent, Vec2(1, 1), Vec2(-10, -10), Vec2(60, 40));
            Rt(parent).anchorMin = Vec2(0.5f, 0.5f);
            const auto settle = [&] {
                if (drawsNothing) {
                    w.Tick(1.0 / 60.0);
                } else {
                    layout.UpdateLayout();
                }
            };
            settle();
            const auto before = Rt(box).GetScreenCorners();
            settle();  // nothing changed: the same place
            EXPECT_EQ(Rt(box).GetScreenCorners(), before);
            c.change(parent, box);
            settle();
            EXPECT_NE(Rt(box).GetScreenCorners(), before);
        }
    }
}

TEST_F(UiFixture, TallScreenExtraHeightMatchesTheScreenFittingFormula) {
    // E = (H - refY * s) / s with s = W / refX: a 1080 x 2340 screen has 420 extra units.
    render.SetScreenSize(1080, 2340);
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(1080, 1920), 0);
    ui.UpdateLayout();
    EXPECT_NEAR(Rt(canvas).rect().height - 1920, 420, 0.01f);
    auto& header = engine::CreateUiObject(world, "Header", canvas, Vec2(0.5f, 1), Vec2(0, -100), Vec2(1080, 200));
    Rt(header).anchoredPosition.y += -0.5f * 420;
    ui.UpdateLayout();
    EXPECT_NEAR(Rt(header).ScreenCenter().y, 2340 - 100 - 210, 0.01f);
}

TEST_F(UiFixture, SizeWithCurrentAnchorsAndScreenToLocal) {
    auto& canvas = engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0);
    auto& bar = engine::CreateUiObject(world, "Bar", canvas, Vec2(0, 0.5f), Vec2(0), Vec2(0, 50));
    Rt(bar).anchorMax = Vec2(0.5f, 0.5f);
    ui.UpdateLayout();
    Rt(bar).SetSizeWithCurrentAnchors(0, 100);
    ui.UpdateLayout();
    EXPECT_NEAR(Rt(bar).rect().width, 100, 1e-3);
    EXPECT_TRUE(Rt(bar).ContainsScreenPoint(Vec2(135, 480)));
    EXPECT_FALSE(Rt(bar).ContainsScreenPoint(Vec2(200, 480)));
    auto local = Rt(bar).ScreenToLocal(Vec2(135, 490));
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->y, 10, 1e-3);
}

}  // namespace
