// The controls: scroll views clamp, spring back and round-trip their normalised
// position; sliders, scroll bars and toggles follow the pointer; input fields
// take typed and composed text; layout groups place children; the animator
// reaches a clip's end and says so once.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Vec2;

// Builds small widget trees under one canvas, feeds pointer and key input into the world, and
// reads the widgets back after ticking it. Injected input is handled in the next Frame(), so each
// test injects first, ticks, then checks. The canvas has the renderer's size, 540 x 960, so a
// canvas unit is a screen pixel and the centre is (270, 480), with y growing upwards. MakeScroll
// and Drag carry the scroll tests; the other tests build their widget in place.
struct Widgets : UiFixture {
    engine::GameObject* canvas = nullptr;
    void SetUp() override { canvas = &engine::CreateCanvas(world, "Canvas", Vec2(540, 960), 0); }

    // A 200 x 300 view centred on the screen over content 900 high, pinned to the top.
    engine::ScrollRect& MakeScroll(engine::ScrollRect::MovementType type, engine::Scrollbar** barOut = nullptr) {
        // Centred on (270, 480), the view covers x 170 to 370 and y 330 to 630, so a drag has to
        // start inside that area to grab it.
        auto& view = engine::CreateUiObject(world, "View", *canvas, Vec2(0.5f), Vec2(0), Vec2(200, 300));
        view.AddComponent<engine::Image>();
        view.AddComponent<engine::RectMask2D>();
        auto& content = engine::CreateUiObject(world, "Content", view, Vec2(0.5f, 1), Vec2(0), Vec2(200, 900));
        // With anchor and pivot both at the top edge, anchoredPosition.y reads directly as the
        // scroll distance: 0 at the top, 900 - 300 = 600 at the bottom.
        Rt(content).pivot = Vec2(0.5f, 1);
        auto& sr = view.AddComponent<engine::ScrollRect>();
        sr.content = &Rt(content);
        sr.horizontal = false;
        sr.movementType = type;
        if (barOut) {
            // The bar covers x 380 to 400, clear of the view's right edge at 370, so a press on
            // one does not land on the other.
            auto& barGo = engine::CreateUiObject(world, "Bar", *canvas, Vec2(0.5f), Vec2(120, 0), Vec2(20, 300));
            barGo.AddComponent<engine::Image>();
            auto& handle = engine::CreateStretchedUiObject(world, "Handle", barGo);
            handle.AddComponent<engine::Image>();
            auto& bar = barGo.AddComponent<engine::Scrollbar>();
            bar.handleRect = &Rt(handle);
            sr.verticalScrollbar = &bar;
            *barOut = &bar;
        }
        Frame();
        return sr;
    }
    // Presses at from and ticks once so the press is seen there, then moves in equal steps with a
    // frame after each; 180 px in 6 steps is 30 px a frame. The pointer is still down on return,
    // so the caller must inject the release before starting another drag.
    void Drag(Vec2 from, Vec2 to, int steps) {
        input.InjectPointerMove(from);
        input.InjectPointerDown(from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the division from being an integer one, which would give 0 until the
            // last step. At i == steps the factor is 1 and the pointer lands on to.
            input.InjectPointerMove(from + (to - from) * (static_cast<float>(i) / steps));
            Frame();
        }
    }
};

TEST_F(Widgets, ScrollRectNormalisedPositionRoundTripsAndMovesTheContent) {
    auto& sr = MakeScroll(engine::ScrollRect::MovementType::Clamped);
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 1.0f, 1e-4);  // starts at the top
    // Both ends and uneven values between them are covered; 0.25, for example, must put the
    // content at 450.
    for (float v : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        sr.SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(sr.verticalNormalizedPosition(), v, 1e-4) << v;
        // 600 units are hidden: at v the content's top sits (1 - v) * 600 above the view's top.
        EXPECT_NEAR(sr.content->anchoredPosition.y, (1 - v) * 600, 0.05f) << v;
    }
}

TEST_F(Widgets, ClampedScrollStopsAtTheEdgesWhateverTheDrag) {
    auto& sr = MakeScroll(engine::ScrollRect::MovementType::Clamped);
    Drag(Vec2(270, 480), Vec2(270, 300), 6);  // pull content down past its top
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 1.0f, 1e-4);
    input.InjectPointerUp(Vec2(270, 300));
    Frame();
    // The pointer travels 1000 px but the content has just 600 to give, and the drag goes on past
    // the top of the 960 high screen.
    Drag(Vec2(270, 400), Vec2(270, 1400), 10);  // far past the bottom
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0.0f, 1e-4);
    EXPECT_NEAR(sr.content->anchoredPosition.y, 600, 0.05f);
    input.InjectPointerUp(Vec2(270, 1400));
    // Half a second without a finger: speed left over from the drag must not carry the content
    // past the edge.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0.0f, 1e-4);
}

TEST_F(Widgets, ElasticScrollOvershootsWhileHeldAndSpringsBack) {
    auto& sr = MakeScroll(engine::ScrollRect::MovementType::Elastic);
    Drag(Vec2(270, 480), Vec2(270, 380), 5);  // 100 px down past the top
    const float over = sr.content->anchoredPosition.y;
    // Below zero means the content's top has been pulled under the view's top, which the clamped
    // type does not allow.
    EXPECT_LT(over, 0);
    EXPECT_GT(over, -100);  // rubber band: less than the pointer moved
    input.InjectPointerUp(Vec2(270, 380));
    // Two seconds for the spring to settle. The two tolerances below agree: 0.5 px out of 600 is
    // about 0.0008 in normalised position.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(sr.content->anchoredPosition.y, 0, 0.5f);
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 1.0f, 1e-3);
}

TEST_F(Widgets, ReleasedScrollCarriesOnWithInertiaThenStops) {
    auto& sr = MakeScroll(engine::ScrollRect::MovementType::Clamped);
    // 60 px in 3 frames is 20 px a frame, or 1200 px a second, and the release follows with no
    // resting frame in between.
    Drag(Vec2(270, 400), Vec2(270, 460), 3);  // quick flick upwards
    const float atRelease = sr.content->anchoredPosition.y;
    input.InjectPointerUp(Vec2(270, 460));
    for (int i = 0; i < 10; ++i) Frame();
    const float later = sr.content->anchoredPosition.y;
    EXPECT_GT(later, atRelease + 1);
    // Ten more seconds. The velocity check is exact, so the speed has to end at zero and not
    // merely fade towards it.
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(sr.velocity, Vec2(0));
    EXPECT_LE(sr.content->anchoredPosition.y, 600.01f);
}

TEST_F(Widgets, ScrollbarAndScrollRectDriveEachOther) {
    engine::Scrollbar* bar = nullptr;
    auto& sr = MakeScroll(engine::ScrollRect::MovementType::Clamped, &bar);
    Frame();
    EXPECT_NEAR(bar->size(), 300.0f / 900.0f, 1e-3);
    EXPECT_NEAR(bar->value(), 1.0f, 1e-3);
    // No frame runs between setting one side and reading the other, here and in the next pair, so
    // the change must pass across within the call, and without the two setting each other for
    // ever.
    bar->SetValue(0.5f);
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 0.5f, 1e-3);
    sr.SetVerticalNormalizedPosition(0.2f);
    EXPECT_NEAR(bar->value(), 0.2f, 1e-3);
    // Pressing the track below the handle pages down.
    const float before = bar->value();
    // The point (390, 335) is 5 px above the bar's lower end. At value 0.2 the handle, a third of
    // the 300 px track, starts 0.2 * 200 = 40 px up, so the press hits bare track.
    input.InjectClick(Vec2(270 + 120, 480 - 145));
    Frame();
    EXPECT_LT(bar->value(), before);
}

TEST_F(Widgets, SliderFollowsThePointerAndClampsValues) {
    auto& go = engine::CreateUiObject(world, "Slider", *canvas, Vec2(0.5f), Vec2(0), Vec2(400, 40));
    go.AddComponent<engine::Image>();
    auto& fill = engine::CreateStretchedUiObject(world, "Fill", go);
    auto& s = go.AddComponent<engine::Slider>();
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    s.fillRect = &Rt(fill);
    // Starts outside the slider's range, so a reported 8 can only have come from the listener.
    float reported = -1;
    s.onValueChanged.AddListener([&](float v) { reported = v; });
    Frame();
    // The slider is 400 wide around x 270, so its left end is at 70 and 300 px further is three
    // quarters of the way.
    input.InjectPointerMove(Vec2(70 + 300, 480));
    input.InjectPointerDown(Vec2(70 + 300, 480));  // 75 % along
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 8);  // 7.5 rounds to a whole number
    EXPECT_FLOAT_EQ(reported, 8);
    // The button is still down from the press above, so the slider keeps following although x 0
    // lies 70 px outside it.
    input.InjectPointerMove(Vec2(0, 480));  // dragged past the left end
    Frame();
    EXPECT_FLOAT_EQ(s.value(), 0);
    input.InjectPointerUp(Vec2(0, 480));
    Frame();
    // The fill shows the value through its right anchor, as a fraction of the range: value 0 gives
    // an anchor of 0.
    EXPECT_FLOAT_EQ(Rt(fill).anchorMax.x, 0);
    s.SetValue(1e9f);
    EXPECT_FLOAT_EQ(s.value(), 10);
    // Comparisons with NaN are false, so an ordinary clamp can let it through. It must end at the
    // minimum; the value before was 10, so 0 also shows that the old value was not simply kept.
    s.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s.value(), 0);
}

TEST_F(Widgets, TogglesFlipOnClickAndGroupsKeepOneOn) {
    auto& groupGo = engine::CreateStretchedUiObject(world, "Group", *canvas);
    auto& group = groupGo.AddComponent<engine::ToggleGroup>();
    engine::Toggle* t[2];
    for (int i = 0; i < 2; ++i) {
        // A is centred at x 270 and B at 420, each 100 wide, which leaves a 50 px gap between
        // them.
        auto& go =
            engine::CreateUiObject(world, i ? "B" : "A", groupGo, Vec2(0.5f), Vec2(i * 150.0f, 0), Vec2(100, 100));
        go.AddComponent<engine::Image>();
        auto& check = engine::CreateStretchedUiObject(world, "Check", go, 10);
        t[i] = &go.AddComponent<engine::Toggle>();
        t[i]->graphic = &check.AddComponent<engine::Image>();
        t[i]->group = &group;
        // The group starts in a valid state, A on and B off, without any notification from the
        // set-up.
        t[i]->SetIsOnWithoutNotify(i == 0);
    }
    int changes = 0;
    // Counts B's changes alone: one for switching on and one for the final switch off. The refused
    // click in between must not notify, or the last count would be 3.
    t[1]->onValueChanged.AddListener([&](bool) { ++changes; });
    Frame();
    EXPECT_TRUE(input.InjectClickOn("Canvas/Group/B"));
    Frame();
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[0]->graphic->enabled());
    EXPECT_EQ(changes, 1);
    input.InjectClickOn("Canvas/Group/B");  // the only one on cannot switch off
    Frame();
    EXPECT_TRUE(t[1]->isOn());
    group.allowSwitchOff = true;
    input.InjectClickOn("Canvas/Group/B");
    Frame();
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_EQ(changes, 2);
}

TEST_F(Widgets, InputFieldTakesTypedAndComposedTextUntilReturn) {
    auto& go = engine::CreateUiObject(world, "Name", *canvas, Vec2(0.5f), Vec2(0), Vec2(300, 60));
    go.AddComponent<engine::Image>();
    auto& textGo = engine::CreateStretchedUiObject(world, "Text", go, 5);
    auto& field = go.AddComponent<engine::InputField>();
    field.textComponent = &textGo.AddComponent<engine::Text>();
    // The limit counts characters, not bytes: the three Japanese characters used below take 9
    // bytes in UTF-8 and still leave room for two letters.
    field.characterLimit = 5;
    std::string ended;
    field.onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Frame();
    // Text that arrives without focus is dropped, not held back: the field is still empty after it
    // gains focus below.
    input.QueueText("ignored");  // not focused yet
    Frame();
    EXPECT_EQ(field.text(), "");
    input.InjectClickOn("Canvas/Name");
    Frame();
    ASSERT_TRUE(field.isFocused());
    input.QueueComposition("にほ");
    Frame();
    EXPECT_EQ(field.textComponent->text, "にほ");  // shown while composing
    EXPECT_EQ(field.text(), "");
    // Two pieces queued for one frame are joined in order, and the limit applies to the joined
    // text, cutting inside the second piece.
    input.QueueText("日本");
    input.QueueText("語abcdef");
    Frame();
    EXPECT_EQ(field.text(), "日本語ab");  // cut to 5 characters
    // Press and release fall in the same frame, so the key is up again when the frame ends, yet
    // one character must go.
    input.QueueKey(engine::Key::Backspace, true);
    input.QueueKey(engine::Key::Backspace, false);
    Frame();
    EXPECT_EQ(field.text(), "日本語a");
    input.QueueKey(engine::Key::Return, true);
    Frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, "日本語a");
    // Focus again, then press elsewhere: the edit ends too.
    input.InjectClickOn("Canvas/Name");
    Frame();
    // Cleared so that the second report cannot be mistaken for the first. The text itself survives
    // losing and regaining focus.
    ended.clear();
    // The field covers x 120 to 420 and y 450 to 510, so this corner is well outside it.
    input.InjectClick(Vec2(10, 10));
    Frame();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, "日本語a");
}

TEST_F(Widgets, LayoutGroupsPlaceChildrenAndFitTheirContent) {
    auto& list = engine::CreateUiObject(world, "List", *canvas, Vec2(0.5f, 1), Vec2(0), Vec2(300, 10));
    Rt(list).pivot = Vec2(0.5f, 1);
    auto& v = list.AddComponent<engine::VerticalLayoutGroup>();
    // The checks below fix the order: the first two are the sides (300 - 10 - 10 = 280 wide rows),
    // then 20 above and 5 below.
    v.padding = engine::Vec4(10, 10, 20, 5);
    v.spacing = 4;
    v.fitHeightToContent = true;
    for (int i = 0; i < 3; ++i) engine::CreateUiObject(world, "Row", list, Vec2(0.5f), Vec2(0), Vec2(50, 30 + 10 * i));
    auto& grid = engine::CreateUiObject(world, "Grid", *canvas, Vec2(0, 0), Vec2(200, 200), Vec2(400, 10));
    auto& g = grid.AddComponent<engine::GridLayoutGroup>();
    g.cellSize = Vec2(90, 50);
    g.spacing = Vec2(10, 10);
    g.fitHeightToContent = true;
    for (int i = 0; i < 9; ++i)
        engine::CreateUiObject(world, "Cell" + std::to_string(i), grid, Vec2(0.5f), Vec2(0), Vec2(1));
    ui.UpdateLayout();
    ui.UpdateLayout();
    const auto rows = list.transform().children();
    // The list hangs from the top edge by its pivot, so fitting its height makes it grow downwards
    // and its top stays at 960. The second row then starts at 960 - 20 - 30 - 4 = 906.
    const float top = 960;
    EXPECT_NEAR(Rt(rows[0]->gameObject()).GetScreenCorners()[2].y, top - 20, 0.01f);
    EXPECT_NEAR(Rt(rows[1]->gameObject()).GetScreenCorners()[2].y, top - 20 - 30 - 4, 0.01f);
    EXPECT_NEAR(Rt(rows[2]->gameObject()).rect().width, 280, 0.01f);
    EXPECT_NEAR(Rt(list).rect().height, 20 + 30 + 40 + 50 + 8 + 5, 0.01f);
    // Four cells need three gaps, 4 * 90 + 3 * 10 = 390. Adding one gap to the width lets each
    // cell count as 100, and 410 / 100 rounds down to 4.
    EXPECT_EQ(g.columns(), 4);  // (400 + 10) / 100
    // Nine cells in four columns take three rows, the last holding a single cell, which gives 170.
    EXPECT_NEAR(Rt(grid).rect().height, 3 * 50 + 2 * 10, 0.01f);
    // Names count from 0, so Cell4 is the first to wrap: row 4 / 4 = 1, column 4 % 4 = 0.
    const Vec2 fifth = Rt(*world.Find("Canvas/Grid/Cell4")).ScreenCenter();
    const auto gridCorners = Rt(grid).GetScreenCorners();
    EXPECT_NEAR(fifth.x, gridCorners[0].x + 45, 0.01f);       // first column
    EXPECT_NEAR(fifth.y, gridCorners[2].y - 60 - 25, 0.01f);  // second row
}

TEST_F(Widgets, AnimatorTriggerReachesTheEndStateAndReportsOnce) {
    auto& dialog = engine::CreateUiObject(world, "Dialog", *canvas, Vec2(0.5f), Vec2(0), Vec2(300, 200));
    auto& group = dialog.AddComponent<engine::CanvasGroup>();
    auto& frame = engine::CreateUiObject(world, "Frame", dialog, Vec2(0.5f), Vec2(0), Vec2(100, 100));
    auto& anim = dialog.AddComponent<engine::Animator>();
    engine::AnimationClip open;
    open.name = "Open";
    // An empty path means the animator's own object, here the dialog with its CanvasGroup; "Frame"
    // in the next tracks names the child. This track ends at 0.25 s while the others run to 0.5 s,
    // so the clip must wait for the longest.
    open.tracks.push_back({"", engine::AnimatedProperty::GroupAlpha, {{0, 0}, {0.25f, 1}}, engine::Ease::Linear});
    // OutBack runs past its end value before settling, so a scale of exactly 1 is a sign that the
    // track was finished on its last key.
    open.tracks.push_back({"Frame", engine::AnimatedProperty::Scale, {{0, 0.5f}, {0.5f, 1}}, engine::Ease::OutBack});
    open.tracks.push_back(
        {"Frame", engine::AnimatedProperty::PositionY, {{0, -200}, {0.5f, 0}}, engine::Ease::OutQuad});
    int clipEnds = 0;
    open.onEnd = [&] { ++clipEnds; };
    anim.AddClip(open);
    engine::AnimationClip close;
    close.name = "Close";
    close.tracks.push_back({"", engine::AnimatedProperty::GroupAlpha, {{0, 1}, {0.2f, 0}}, engine::Ease::Linear});
    anim.AddClip(close);
    anim.AddTrigger("open", "Open");
    anim.AddBool("flagOpen", "Open", "Close");
    std::vector<std::string> ended;
    anim.onClipEnd.AddListener([&](const std::string& n) { ended.push_back(n); });

    ASSERT_TRUE(anim.SetTrigger("open"));
    // The trigger applies the first key at once, before any tick, so the dialog does not show a
    // frame at its old alpha.
    EXPECT_FLOAT_EQ(group.alpha, 0);
    Frame();
    EXPECT_GT(group.alpha, 0);
    EXPECT_LT(frame.transform().localScale().x, 1);
    // 41 frames in all, about 0.68 s, is beyond the clip's 0.5 s; the extra frames would expose a
    // second end report.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_FLOAT_EQ(frame.transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(Rt(frame).anchoredPosition.y, 0);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(clipEnds, 1);
    EXPECT_EQ(ended, std::vector<std::string>{"Open"});

    // Bool parameters: false plays Close; setting false again starts nothing.
    anim.SetBool("flagOpen", false);
    // Close lasts 0.2 s, or 12 frames, so 20 are enough.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(group.alpha, 0);
    anim.SetBool("flagOpen", false);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FALSE(anim.SetTrigger("missing"));

    // A paused game pauses scaled animations; unscaled ones run on.
    world.time().SetTimeScale(0);
    anim.SetBool("flagOpen", true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(group.alpha, 0);
    // Open started while time stood still and is waiting at its first key. Changing the setting
    // must take effect on a clip that is already playing, which then needs 30 of these 40 frames.
    anim.useUnscaledTime = true;
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

}  // namespace
