// What graphics hand the renderer: sliced and filled images, group alpha, clipping
// by masks (which also hides clipped parts from the pointer), text effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace {

using engine::Vec2;
using engine::Vec4;

// Each test sets up images on a 540 x 960 canvas, runs Frame() to rebuild the draw list, and
// checks its quads, vertices or commands. An element centred on the canvas has its middle at
// screen point (270, 480), which the expected positions are worked out from.
struct Graphics : UiFixture {
    engine::GameObject* canvas = nullptr;
    void SetUp() override { canvas = &engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0); }
    engine::Image& MakeImage(const char* name, engine::GameObject& parent, Vec2 pos, Vec2 size) {
        auto& go = engine::CreateUiObject(world, name, parent, Vec2(0.5f), pos, size);
        return go.AddComponent<engine::Image>();
    }
    // Screen x extent of all vertices drawn.
    std::pair<float, float> XRange() {
        // Starts inside out so that the first vertex replaces both ends. With nothing drawn, lo
        // stays above hi.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : ui.drawList().vertices()) {
            lo = std::min(lo, v.position.x);
            hi = std::max(hi, v.position.x);
        }
        return {lo, hi};
    }
};

TEST_F(Graphics, SlicedAndFilledImagesMakeTheirQuads) {
    auto& img = MakeImage("Img", *canvas, Vec2(0), Vec2(200, 100));
    img.sprite.texture = engine::Texture::Checker(32, 2, Vec4(1), Vec4(0));
    // 8 pixels on each side of a 32-pixel texture cut it into three columns and three rows, hence
    // the nine quads below.
    img.sprite.border = Vec4(8);
    img.type = engine::Image::Type::Sliced;
    Frame();
    EXPECT_EQ(ui.drawList().quadCount(), 9);
    // Corners keep their texture-pixel size: the left column is 8 units wide.
    const auto& v = ui.drawList().vertices();
    // The first two vertices are the ends of one horizontal edge of the first quad, the corner
    // piece.
    EXPECT_NEAR(v[1].position.x - v[0].position.x, 8, 1e-3);
    // The 8-pixel border is a quarter of the texture's width, so u ends at 0.25.
    EXPECT_NEAR(v[1].uv.x, 8.0f / 32, 1e-5);

    img.type = engine::Image::Type::Filled;
    img.fillMethod = engine::Image::FillMethod::Horizontal;
    // The image spans x 170 to 370. A quarter of its 200 units is 50, so filling from the left
    // draws 170 to 220.
    img.fillAmount = 0.25f;
    Frame();
    ASSERT_EQ(ui.drawList().quadCount(), 1);
    auto [lo, hi] = XRange();
    EXPECT_NEAR(hi - lo, 50, 1e-3);
    EXPECT_NEAR(lo, 170, 1e-3);
    img.fillOrigin = 1;  // from the right
    Frame();
    std::tie(lo, hi) = XRange();
    // Filled from the other side, the strip ends at the image's right edge, 370.
    EXPECT_NEAR(hi, 370, 1e-3);

    img.fillMethod = engine::Image::FillMethod::Radial360;
    img.fillOrigin = 0;  // from the bottom
    img.fillAmount = 0.5f;
    Frame();
    // A radial fill cannot be one rectangle; the swept area is made up of several pieces.
    EXPECT_GT(ui.drawList().quadCount(), 4);
    std::tie(lo, hi) = XRange();
    // Half a turn clockwise from the bottom covers the left half.
    EXPECT_NEAR(lo, 170, 0.5f);
    EXPECT_NEAR(hi, 270, 0.5f);
    // An empty fill must add no quad at all, not one of zero size.
    img.fillAmount = 0;
    Frame();
    EXPECT_EQ(ui.drawList().quadCount(), 0);
}

TEST_F(Graphics, GroupAlphaMultipliesAndZeroAlphaDrawsNothing) {
    auto& panel = engine::CreateStretchedUiObject(world, "Panel", *canvas);
    auto& outer = panel.AddComponent<engine::CanvasGroup>();
    auto& inner = engine::CreateStretchedUiObject(world, "Inner", panel);
    auto& innerGroup = inner.AddComponent<engine::CanvasGroup>();
    auto& img = MakeImage("Img", inner, Vec2(0), Vec2(50, 50));
    img.color = Vec4(1, 1, 1, 0.8f);
    outer.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    Frame();
    ASSERT_EQ(ui.drawList().quadCount(), 1);
    // The image's alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(ui.drawList().vertices()[0].color.a, 0.2f, 1e-5);
    innerGroup.ignoreParentGroups = true;
    Frame();
    // The inner group now cuts off the outer one, leaving 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(ui.drawList().vertices()[0].color.a, 0.4f, 1e-5);
    outer.alpha = 0;
    // Must be switched back, or the outer group's zero would never reach the image.
    innerGroup.ignoreParentGroups = false;
    Frame();
    EXPECT_EQ(ui.drawList().quadCount(), 0);
    // Invisible but still blocking: alpha does not stop the pointer, blocksRaycasts does.
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), &img.gameObject());
}

TEST_F(Graphics, MasksClipDrawingAndThePointer) {
    auto& view = MakeImage("View", *canvas, Vec2(0), Vec2(100, 100));
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& wide = MakeImage("Wide", view.gameObject(), Vec2(0), Vec2(400, 40));
    Frame();
    const auto& cmds = ui.drawList().commands();
    // A command carries a single clip, so a change of clip starts a new one.
    ASSERT_EQ(cmds.size(), 2u);  // the view unclipped, the child clipped
    EXPECT_FALSE(cmds[0].clip.has_value());
    ASSERT_TRUE(cmds[1].clip.has_value());
    // The view is 100 wide around x = 270, so the clip starts at 220.
    EXPECT_EQ(cmds[1].clip->x, 220);
    EXPECT_EQ(cmds[1].clip->width, 100);
    // Inside the mask the child wins over the view it lies on.
    EXPECT_EQ(ui.Raycast(Vec2(250, 480)), &wide.gameObject());
    // The child spans x 70 to 470, so without the mask this point would hit it.
    EXPECT_EQ(ui.Raycast(Vec2(400, 480)), nullptr);  // the child's part outside the mask
}

// A long scroll list must not pay for rows far out of view; a row that still shows a
// sliver, or sits just beyond the edge, is drawn (clipped) as before.
TEST_F(Graphics, GraphicsFarOutsideTheirMaskAreNotDrawn) {
    auto& view = MakeImage("View", *canvas, Vec2(0), Vec2(200, 100));
    view.gameObject().AddComponent<engine::RectMask2D>();
    struct Case {
        const char* what;
        float y;  ///< the 40-high row's centre from the view's centre
        bool drawn;
    };
    for (const Case& c :
         {Case{"inside", 0, true}, Case{"half out at the top", 60, true}, Case{"just beyond the bottom", -75, true},
          Case{"far below", -200, false}, Case{"far above", 1000, false}}) {
        auto& row = MakeImage("Row", view.gameObject(), Vec2(0, c.y), Vec2(200, 40));
        Frame();
        EXPECT_EQ(ui.drawList().commands().size(), c.drawn ? 2u : 1u) << c.what;
        world.DestroyImmediate(row.gameObject());
    }
}

TEST(TextEffects, OutlineAndShadowDrawInTheEffectColourAroundTheText) {
    engine::FontLibrary fonts;
    engine::TextStyle st;
    st.sizePx = 40;
    st.color = Vec4(1, 1, 1, 1);
    // Laid out once, before any effect is set, and reused for each render: the effect changes the
    // bitmap but not the layout.
    const auto layout = fonts.Layout("字", st);
    const engine::Bitmap plain = fonts.Render(layout, st);
    for (auto effect : {engine::TextStyle::Effect::Outline, engine::TextStyle::Effect::Shadow}) {
        st.effect = effect;
        st.effectColor = Vec4(1, 0, 0, 1);
        st.effectDistance = Vec2(3, -3);
        const engine::Bitmap fx = fonts.Render(layout, st);
        // The bitmap must grow to make room for the effect, or the glyph's edge would be cut off.
        EXPECT_GT(fx.width, plain.width);
        int red = 0, white = 0;
        for (int y = 0; y < fx.height; ++y) {
            for (int x = 0; x < fx.width; ++x) {
                const Vec4 c = fx.At(x, y);
                // Leaves out the soft edges, whose partial coverage would blur the count.
                if (c.a < 0.9f) continue;
                // Green tells the two apart: the effect colour has none and white text has it in
                // full. Blends of the two count as neither.
                if (c.r > 0.9f && c.g < 0.2f) ++red;
                if (c.r > 0.9f && c.g > 0.9f) ++white;
            }
        }
        EXPECT_GT(red, 20);
        EXPECT_GT(white, 20);
    }
}

// Bounding box of the pixels that `match` picks, as [x0, y0, x1, y1].
template <typename Match>
std::array<int, 4> BoxOf(const engine::Bitmap& bmp, Match match) {
    std::array<int, 4> box{bmp.width, bmp.height, -1, -1};
    for (int y = 0; y < bmp.height; ++y) {
        for (int x = 0; x < bmp.width; ++x) {
            if (!match(bmp.At(x, y))) continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    }
    return box;
}

// The outline must sit evenly round the glyphs: an outline drawn a few pixels up and to
// one side reads as a smear under every outlined label. Words of each script and width.
TEST(TextEffects, OutlineIsCentredUnderTheFill) {
    engine::FontLibrary fonts;
    for (const char* word : {"CLEAR!", "SELECT COURSE", "7", "字を"}) {
        for (int width : {1, 3, 6}) {
            SCOPED_TRACE(std::string(word) + " outline " + std::to_string(width));
            engine::TextStyle st;
            st.sizePx = 48;
            st.color = Vec4(1, 1, 1, 1);
            st.effect = engine::TextStyle::Effect::Outline;
            st.effectColor = Vec4(0, 0, 1, 1);
            st.effectDistance = Vec2(float(width), -float(width));
            const engine::Bitmap bmp = fonts.Render(fonts.Layout(word, st), st);
            const auto outline = BoxOf(bmp, [](Vec4 c) { return c.a > 0.5f; });
            const auto fill = BoxOf(bmp, [](Vec4 c) { return c.a > 0.5f && c.r > 0.6f; });
            ASSERT_GE(fill[2], fill[0]);
            EXPECT_NEAR((outline[0] + outline[2]) * 0.5f, (fill[0] + fill[2]) * 0.5f, 1.0f);
            EXPECT_NEAR((outline[1] + outline[3]) * 0.5f, (fill[1] + fill[3]) * 0.5f, 1.0f);
            // The outline shows all round, about its width beyond the fill on every side.
            EXPECT_GE(fill[0] - outline[0], width - 1);
            EXPECT_GE(outline[3] - fill[3], width - 1);
            // Nothing of it is cut by the bitmap's edge.
            EXPECT_GT(outline[0], 0);
            EXPECT_GT(outline[1], 0);
            EXPECT_LT(outline[2], bmp.width - 1);
            EXPECT_LT(outline[3], bmp.height - 1);
        }
    }
}

}  // namespace
