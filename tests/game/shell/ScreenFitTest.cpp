/*
 * Lays out a 1080 x 1920 design on screens of several shapes and checks how the fitting components
 * move or resize it. Build sets the screen and safe area, creates a camera, a canvas and one
 * element per component, and runs a frame; the tests then compare positions, sizes, field of view
 * and scaler match with the designed numbers. The last two tests make their own objects instead of
 * calling Build.
 */
#include "ShellFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "game/shell/CameraScreenAutoFix.h"
#include "game/shell/CanvasScreenAutoFix.h"
#include "game/shell/SafeAreaUIFooter.h"
#include "game/shell/SafeAreaUIFooterPos.h"
#include "game/shell/SafeAreaUIHeader.h"
#include "game/shell/SafeAreaUIHeight.h"
#include "game/shell/SafeAreaUIHeightFill.h"
#include "game/shell/SetCanvasBounds.h"

namespace {

using engine::Vec2;

// The pointers stay null until Build has run, and Match needs the canvas too. The world owns the
// objects.
struct ScreenFitTest : ShellFixture {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* header = nullptr;
    engine::GameObject* footer = nullptr;
    engine::GameObject* fill = nullptr;
    engine::GameObject* height = nullptr;
    engine::GameObject* footerPos = nullptr;
    engine::Camera* camera = nullptr;

    // Builds a 1080 x 1920 layout with one element of each kind on a screen of this shape.
    void Build(int w, int h, engine::Rect safe) {
        // The screen shape is set first, so that it is in place when the components get their
        // first frame.
        device.SetScreen(w, h);
        device.safeArea = safe;
        engine::GameObject& camGo = world.CreateGameObject("Camera");
        camera = &camGo.AddComponent<engine::Camera>();
        // The designed angle, which the camera component widens on tall screens.
        camera->fieldOfView = 60;
        camGo.AddComponent<game::CameraScreenAutoFix>();
        // The match starts at 0.5, so a result of 0 or 1 shows that the canvas component wrote it.
        canvas = &engine::CreateCanvas(world, "Canvas", {1080, 1920}, 0.5f);
        canvas->AddComponent<game::CanvasScreenAutoFix>();
        auto element = [&](const char* name, Vec2 pos, Vec2 size) {
            return &engine::CreateUiObject(world, name, *canvas, {0.5f, 0.5f}, pos, size);
        };
        header = element("Header", {0, 900}, {1080, 120});
        header->AddComponent<game::SafeAreaUIHeader>();
        footer = element("Footer", {0, -900}, {1080, 120});
        footer->AddComponent<game::SafeAreaUIFooter>();
        fill = element("Fill", {0, 0}, {1080, 1000});
        fill->AddComponent<game::SafeAreaUIHeightFill>();
        height = element("Height", {0, -800}, {1080, 200});
        height->AddComponent<game::SafeAreaUIHeight>();
        footerPos = element("FooterPos", {0, -850}, {300, 100});
        footerPos->AddComponent<game::SafeAreaUIFooterPos>();
        Frame();
    }
    // 1 scales the canvas by the screen's height, 0 by its width.
    float Match() const { return canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight; }
};

// 1080 / 1920 is exactly 9:16, the edge between the two cases, and it counts as not tall:
// everything keeps its designed value.
TEST_F(ScreenFitTest, ExactNineBySixteenIsNotTall) {
    Build(1080, 1920, {0, 0, 1080, 1920});
    EXPECT_FLOAT_EQ(Rt(*header).anchoredPosition.y, 900);
    EXPECT_FLOAT_EQ(Rt(*footer).sizeDelta.y, 120);
    EXPECT_FLOAT_EQ(Rt(*fill).sizeDelta.y, 1000);
    EXPECT_FLOAT_EQ(Rt(*height).sizeDelta.y, 200);
    EXPECT_FLOAT_EQ(Rt(*footerPos).anchoredPosition.y, -850);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(Match(), 1);
}

TEST_F(ScreenFitTest, TallNotchedScreenGrowsAndShiftsByTheExtraHeight) {
    // 1080 x 2340 with an unsafe strip of 100 pixels at the bottom: E = 420 canvas units.
    Build(1080, 2340, {0, 100, 1080, 2140});
    // Half of the 420 extra units: 900 - 210 = 690.
    EXPECT_FLOAT_EQ(Rt(*header).anchoredPosition.y, 900 - 210);
    EXPECT_FLOAT_EQ(Rt(*footer).sizeDelta.y, 231);
    // The fill takes the whole extra height: 1000 + 420.
    EXPECT_FLOAT_EQ(Rt(*fill).sizeDelta.y, 1420);
    // The 100-pixel strip scaled by 1920 / 2340 is 82.05 units, and here the fraction is kept:
    // 282.05.
    EXPECT_NEAR(Rt(*height).sizeDelta.y, 200 + 100 * 1920.0f / 2340.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Rt(*footerPos).anchoredPosition.y, -850 + 82);  // 82.05 truncated
    // The angle grows by the ratio of 9:16 to the screen's aspect: 0.5625 / 0.4615 = 1.21875, so
    // 60 becomes 73.125 degrees.
    EXPECT_NEAR(camera->fieldOfView, 60 * 0.5625f / (1080.0f / 2340.0f), 1e-3f);
    EXPECT_FLOAT_EQ(Match(), 0);

    // The two one-shot components leave after 0.1 s; the others stay.
    ASSERT_NE(height->GetComponent<game::SafeAreaUIHeight>(), nullptr);
    RunFor(0.15);
    EXPECT_EQ(height->GetComponent<game::SafeAreaUIHeight>(), nullptr);
    EXPECT_EQ(footerPos->GetComponent<game::SafeAreaUIFooterPos>(), nullptr);
    EXPECT_NE(header->GetComponent<game::SafeAreaUIHeader>(), nullptr);
    // Adding the extra height again on later frames would have given 1840 or more.
    EXPECT_FLOAT_EQ(Rt(*fill).sizeDelta.y, 1420) << "acts once";
}

TEST_F(ScreenFitTest, WideScreenKeepsTheDesignedLayout) {
    // 1440 / 1920 = 0.75, wider than 9:16, so the canvas matches the height and the spare room is
    // left at the sides.
    Build(1440, 1920, {0, 0, 1440, 1920});
    EXPECT_FLOAT_EQ(Rt(*header).anchoredPosition.y, 900);
    EXPECT_FLOAT_EQ(Rt(*fill).sizeDelta.y, 1000);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    EXPECT_FLOAT_EQ(Match(), 1);
}

// The strip would come to one unit at this scale (1 * 1920 / 1920), yet the element does not move:
// so small an inset is ignored.
TEST_F(ScreenFitTest, SafeAreaOnePixelShortLeavesFooterPosInPlace) {
    Build(1080, 1920, {0, 1, 1080, 1919});
    EXPECT_FLOAT_EQ(Rt(*footerPos).anchoredPosition.y, -850);
}

TEST_F(ScreenFitTest, ElementsWithoutACanvasScalerStayUnchanged) {
    // A tall screen, on which a header under a scaled canvas would move; without the scaler there
    // is no canvas unit to convert to, and 50 stays.
    device.SetScreen(1080, 2340);
    engine::GameObject& root = world.CreateGameObject("Loose");
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.anchoredPosition = {0, 50};
    root.AddComponent<game::SafeAreaUIHeader>();
    Frame();
    EXPECT_FLOAT_EQ(rt.anchoredPosition.y, 50);
}

TEST_F(ScreenFitTest, CanvasBoundsFollowTheSafeAreaAfterOneFrame) {
    device.SetScreen(1000, 2000);
    device.safeArea = {50, 100, 900, 1700};
    auto& c = engine::CreateCanvas(world, "Canvas", {1080, 1920}, 0.5f);
    auto& panel = engine::CreateStretchedUiObject(world, "Panel", c);
    c.AddComponent<game::SetCanvasBounds>().panel = &Rt(panel);
    Frame();
    // The bounds are checked only after a second frame, as they need not be in place after the
    // first.
    Frame();
    // The anchors are the safe area's edges as fractions of the screen: 50 / 1000 and 100 / 2000
    // for the minimum, (50 + 900) / 1000 and (100 + 1700) / 2000 for the maximum.
    EXPECT_FLOAT_EQ(Rt(panel).anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(Rt(panel).anchorMin.y, 0.05f);
    EXPECT_FLOAT_EQ(Rt(panel).anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(Rt(panel).anchorMax.y, 0.9f);
}

}  // namespace
