// The event system sends the pointer to the topmost target and respects canvas
// groups, interactable flags and raycast targets; clicks need press and release
// on the same control; tests reach controls by path.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

using engine::Vec2;

struct Routing : UiFixture {
    engine::GameObject* canvas = nullptr;
    engine::GameObject& MakeButton(engine::GameObject& parent, const char* name, Vec2 pos, int& clicks) {
        auto& go = engine::CreateUiObject(world, name, parent, Vec2(0.5f), pos, Vec2(200, 100));
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
        return go;
    }
    void SetUp() override { canvas = &engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0); }
};

TEST_F(Routing, TheTopmostTargetTakesTheClick) {
    int back = 0, front = 0, other = 0;
    MakeButton(*canvas, "Back", Vec2(0, 0), back);
    MakeButton(*canvas, "Front", Vec2(100, 0), front);  // later sibling: drawn over Back
    // The last argument is the sort order: 5 puts this canvas above the first one, whatever their
    // buttons' order inside each.
    auto& overlayCanvas = engine::CreateCanvas(world, "Overlay", Vec2(540, 960), 0, 5);
    MakeButton(overlayCanvas, "Other", Vec2(-150, 0), other);
    Frame();
    // Back spans x 170 to 370, Front 270 to 470 and Other 20 to 220. This click at 330 is inside
    // the first two.
    input.InjectClick(Vec2(270 + 60, 480));  // inside both Back and Front
    Frame();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    // x = 190 lies in Back and Other but left of Front.
    input.InjectClick(Vec2(270 - 80, 480));  // Back only, but the higher canvas covers it there
    Frame();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(back, 0);
    // x = 240 is right of Other's edge at 220 and left of Front's at 270.
    input.InjectClick(Vec2(270 - 30, 480));  // Back only
    Frame();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(ui.Raycast(Vec2(5, 5)), nullptr);
}

TEST_F(Routing, CanvasGroupsAndFlagsDecideWhoGetsThePointer) {
    int back = 0, front = 0;
    MakeButton(*canvas, "Back", Vec2(0, 0), back);
    // The panel covers the whole canvas in front of Back but has no graphic of its own, so only
    // the button inside it can stand in the way.
    auto& panel = engine::CreateStretchedUiObject(world, "Panel", *canvas);
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    auto& frontGo = MakeButton(panel, "Front", Vec2(0, 0), front);
    const Vec2 centre(270, 480);
    struct Step {
        bool blocks, interactable, raycastTarget;
        int wantFront, wantBack;
    };
    // The second row is the one to remember: a control that is not interactable still stops the
    // pointer, so the click is lost and does not fall through to the back.
    const Step steps[] = {
        {true, true, true, 1, 0},   // front takes it
        {true, false, true, 0, 0},  // front hit but not interactable: nobody clicks
        {false, true, true, 0, 1},  // the group lets the pointer through to the back
        {true, true, false, 0, 1},  // front's graphic is no target
    };
    for (const Step& s : steps) {
        group.blocksRaycasts = s.blocks;
        group.interactable = s.interactable;
        frontGo.GetComponent<engine::Image>()->raycastTarget = s.raycastTarget;
        // Cleared for each step, so the wanted values are the clicks of that step alone.
        front = back = 0;
        input.InjectClick(centre);
        Frame();
        EXPECT_EQ(front, s.wantFront) << s.blocks << s.interactable << s.raycastTarget;
        EXPECT_EQ(back, s.wantBack) << s.blocks << s.interactable << s.raycastTarget;
    }
    // An inactive subtree takes nothing.
    group.blocksRaycasts = true;
    frontGo.GetComponent<engine::Image>()->raycastTarget = true;
    panel.SetActive(false);
    input.InjectClick(centre);
    Frame();
    // The counter was not cleared after the loop: the last step left it at 1 and this click makes
    // it 2.
    EXPECT_EQ(back, 2);
}

TEST_F(Routing, ClickNeedsReleaseOnThePressedControlAndHoldEventsPair) {
    int clicks = 0, downs = 0, ups = 0;
    auto& go = MakeButton(*canvas, "Hold", Vec2(0, 0), clicks);
    auto* b = go.GetComponent<engine::Button>();
    b->onPointerDown.AddListener([&] { ++downs; });
    b->onPointerUp.AddListener([&] { ++ups; });
    Frame();
    input.InjectPointerDown(Vec2(270, 480));
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(b->isPointerDown());
    // Frames without new input must not repeat the down event or send an early up.
    Frame();
    Frame();
    EXPECT_EQ(ups, 0);  // still held
    // Move and release arrive in the same frame. The pressed button still gets its up event, so
    // every down has its up, but there is no click.
    input.InjectPointerMove(Vec2(20, 20));
    input.InjectPointerUp(Vec2(20, 20));  // released elsewhere
    Frame();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0);
    // Pressing outside and releasing over it is no click either.
    input.InjectPointerDown(Vec2(20, 20));
    Frame();
    input.InjectPointerMove(Vec2(270, 480));
    input.InjectPointerUp(Vec2(270, 480));
    Frame();
    EXPECT_EQ(clicks, 0);
    // Still the one press from the start: moving onto the button with the pointer already down
    // does not count as pressing it.
    EXPECT_EQ(downs, 1);
}

// Game input asks where a press began, not where the pointer is now: a press on a
// control that slides off it within the frame is still the control's, and a press on
// empty space that slides onto one is not.
TEST_F(Routing, APressBelongsToWhereItBegan) {
    int clicks = 0;
    MakeButton(*canvas, "Button", Vec2(0, 0), clicks);
    const Vec2 on(270, 480), off(20, 20);
    Frame();
    EXPECT_FALSE(ui.eventSystem().IsPressOverGameObject());
    struct Case {
        Vec2 from, to;
        bool overUi;
    };
    for (const Case c : {Case{on, off, true}, Case{off, on, false}, Case{on, on, true}, Case{off, off, false}}) {
        input.InjectPointerMove(c.from);
        input.InjectPointerDown(c.from);
        input.InjectPointerMove(c.to);
        Frame();
        EXPECT_EQ(ui.eventSystem().IsPressOverGameObject(), c.overUi);
        EXPECT_EQ(ui.eventSystem().IsPointerOverGameObject(), c.to == on);
        input.InjectPointerUp(c.to);
        Frame();
        EXPECT_EQ(ui.eventSystem().IsPressOverGameObject(), c.overUi) << "until the next press";
    }
}

TEST_F(Routing, InjectionByPathReachesNestedControls) {
    int clicks = 0;
    auto& panel = engine::CreateUiObject(world, "Panel", *canvas, Vec2(0, 1), Vec2(150, -150), Vec2(300, 300));
    MakeButton(panel, "OK", Vec2(0, 0), clicks);
    Frame();
    EXPECT_TRUE(input.InjectClickOn("Canvas/Panel/OK"));
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.InjectClickOn("Canvas/Panel/Missing"));
    panel.SetActive(false);
    EXPECT_FALSE(input.InjectClickOn("Canvas/Panel/OK"));
}

TEST_F(Routing, DestroyedControlsAreForgottenMidPress) {
    int clicks = 0;
    auto& go = MakeButton(*canvas, "Gone", Vec2(0, 0), clicks);
    Frame();
    input.InjectPointerDown(Vec2(270, 480));
    Frame();
    // The button is destroyed between press and release, while the event system still has it down
    // as the pressed control.
    world.Destroy(go);
    Frame();
    input.InjectPointerUp(Vec2(270, 480));
    Frame();  // must not touch the freed button
    EXPECT_EQ(clicks, 0);
    // The pointer rests where the button was, so a stale hover would show here.
    EXPECT_EQ(ui.eventSystem().hovered(), nullptr);
}

}  // namespace

namespace {

TEST_F(Routing, PartsAddedOrRemovedAfterALayoutCountAtTheNext) {
    auto& go = engine::CreateUiObject(world, "Late", *canvas, Vec2(0.5f), Vec2(0, 0), Vec2(200, 100));
    Frame();
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), nullptr) << "no graphic yet";
    auto& image = go.AddComponent<engine::Image>();
    Frame();
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), &go);
    auto& group = go.AddComponent<engine::CanvasGroup>();
    group.blocksRaycasts = false;
    Frame();
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), nullptr);
    // Removes only the group; the object and its image stay. Two frames pass before the check,
    // whereas one is enough after adding a part.
    world.Destroy(group);
    Frame();
    Frame();
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), &go);
    world.Destroy(image);
    Frame();
    Frame();
    EXPECT_EQ(ui.Raycast(Vec2(270, 480)), nullptr);
}

TEST_F(Routing, AHeadlessGameSkipsTheQuadsButStillRoutesThePointer) {
    int clicks = 0;
    MakeButton(*canvas, "B", Vec2(0, 0), clicks);
    Frame();
    EXPECT_GT(ui.drawList().quadCount(), 0) << "by default the quads are built with no renderer too";
    ui.SetSkipDrawListWhenNotDrawing(true);
    Frame();
    // Counted after a frame with skipping on, just before an image is added that would raise the
    // number if the list were rebuilt.
    const size_t before = ui.drawList().quadCount();
    engine::CreateUiObject(world, "More", *canvas, Vec2(0.5f), Vec2(0, 300), Vec2(50, 50))
        .AddComponent<engine::Image>();
    Frame();
    EXPECT_EQ(ui.drawList().quadCount(), before) << "nothing is rebuilt";
    // Layout and hit testing must go on without the draw list, or this click would find nothing.
    input.InjectClick(Vec2(270, 480));
    Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
