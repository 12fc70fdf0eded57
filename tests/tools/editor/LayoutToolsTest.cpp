// The editor's layout tools: every layout action undone and redone exactly, a long
// history, the grid and rotation steps, selection and dragging with injected pointer
// events, keyboard shortcuts, and snapshot texts copied and pasted back.
#include <functional>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/courses/CourseSnapshot.h"
#include "game/play/TreasureBoxScript.h"
#include "tests/tools/editor/EditorFixture.h"

namespace {

using editortest::EditorScene;
using engine::Vec2;
using engine::Vec3;

// Drives the editor's layout tools on a small course of four pieces and compares whole captured
// layouts instead of single objects. SetUp lays out the course, empties the history and selects
// the floor, so a test starts with nothing to undo. The tests then act through `tools`, through
// injected keys and pointer events, or through the editor's buttons, and run frames so that queued
// input is handled. Undo and restore can leave `floor` and `hole` stale, so tests that go on
// afterwards look the pieces up by name again.
struct LayoutTools_ : EditorScene {
    engine::GameObject* floor = nullptr;
    engine::GameObject* hole = nullptr;

    // The fatal-failure check is needed because an ASSERT inside the base SetUp returns only from
    // that function. Without it the lines below would run on a scene that was never built.
    void SetUp() override {
        EditorScene::SetUp();
        if (HasFatalFailure()) return;
        LayOutSmallCourse();
        const auto pieces = EditorLayout::Pieces(world);
        floor = world.Find("FloorLong(Clone)");
        hole = world.Find("Hole(Clone)");
        ASSERT_NE(floor, nullptr);
        ASSERT_NE(hole, nullptr);
        // Laying out the course must not count as something to undo: the tests expect Undo to
        // reach only their own steps.
        tools->history().Clear();
        tools->Select(floor);
    }
    // Projects a world point to pixels through the edit camera as it stands now, dropping the
    // depth. A test that changes `tools->focus` must run frames before calling this, or the click
    // is aimed with the old view.
    engine::Vec2 ScreenOf(Vec3 p) {
        auto* cam = tools->editCamera->GetComponent<engine::Camera>();
        const Vec3 s = cam->WorldToScreenPoint(p);
        return Vec2(s.x, s.y);
    }
    engine::Input& input() { return *world.GetSystem<engine::Input>(); }
};

TEST_F(LayoutTools_, EveryLayoutActionIsUndoneAndRedoneExactly) {
    struct Case {
        const char* action;
        std::function<void(LayoutTools_&)> run;
        std::function<void(LayoutTools_&)> setUp = {};  // before the layout to return to
    };
    // Each action runs with the floor selected. Those that need another piece select it
    // themselves, and the chest case first places a chest in setUp, because the small course has
    // none to edit.
    const Case cases[] = {
        {"place", [](LayoutTools_& t) { t.tools->Place("Pole"); }},
        {"move", [](LayoutTools_& t) { t.tools->MoveSelection(Vec3(1, 0, -0.25f)); }},
        {"rotate in steps", [](LayoutTools_& t) { t.tools->RotateSelection(15, true); }},
        {"rotate freely", [](LayoutTools_& t) { t.tools->RotateSelection(-1, false); }},
        {"scale", [](LayoutTools_& t) { t.tools->ScaleSelection(0.25f); }},
        {"duplicate", [](LayoutTools_& t) { t.tools->Duplicate(); }},
        {"delete", [](LayoutTools_& t) { t.tools->DeleteSelection(); }},
        {"numeric fields",
         [](LayoutTools_& t) {
             // One field of each group is changed, on a different axis each time, so a single
             // apply has to record position, rotation and scale together as one undoable step.
             t.Type(t.tools->positionFields[0], "2.5");
             t.Type(t.tools->rotationFields[1], "90");
             t.Type(t.tools->scaleFields[2], "1.5");
             t.tools->ApplyTransformFields();
         }},
        {"chest item",
         [](LayoutTools_& t) {
             t.tools->Select(t.world.Find("TreasureBox(Clone)"));
             t.Type(t.tools->chestKindField, "1");
             t.Type(t.tools->chestNumberField, "12");
             t.tools->ApplyChestFields();
         },
         [](LayoutTools_& t) { t.tools->Place("TreasureBox"); }},
        {"multi-selection move",
         [](LayoutTools_& t) {
             t.tools->Select(t.hole, true);
             t.tools->MoveSelection(Vec3(0, 0, 2));
         }},
        {"paste",
         [](LayoutTools_& t) {
             t.tools->PasteSnapshot(
                 CourseSnapshot::Encode({CourseSnapshot::MakePiece("Wall", Vec3(3, 0, 1), Vec3(0, 90, 0), Vec3(1))}));
         }},
        {"Delete CoursePrefab", [](LayoutTools_& t) { t.ed->DeleteButton(); }},
    };
    // Three layouts are kept per action: `start` is the course shared by the cases, `before`
    // includes what setUp added, and `after` is the result. Undo must give `before` and Redo must
    // give `after`; `start` only resets the scene for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const auto start = EditorLayout::Capture(world);
        if (c.setUp) c.setUp(*this);
        // Drops whatever setUp recorded, so the one Undo below can only take back the action
        // itself. The floor is selected again because setUp may have moved the selection to the
        // piece it placed.
        tools->history().Clear();
        tools->Select(floor);
        const auto before = EditorLayout::Capture(world);
        c.run(*this);
        const auto after = EditorLayout::Capture(world);
        // Guards the comparisons below: an action that changed nothing would pass them without
        // proving anything about undo.
        ASSERT_FALSE(editortest::SameLayout(after, before));
        ASSERT_TRUE(tools->Undo());
        EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), before));
        ASSERT_TRUE(tools->Redo());
        EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), after));
        // Back to the starting layout for the next action, with pointers that are valid again.
        ASSERT_TRUE(EditorLayout::Restore(world, start) == std::nullopt);
        tools->history().Clear();
        floor = world.Find("FloorLong(Clone)");
        hole = world.Find("Hole(Clone)");
        ASSERT_NE(floor, nullptr);
    }
}

// Steps 0, 3, 6 and so on up to 147 move the floor, which makes 50 moves and 100 rotations. `seen`
// ends with 151 layouts, where seen[i] is the layout after i steps and seen[0] is the start.
TEST_F(LayoutTools_, OneHundredAndFiftyStepsUndoBackToTheStart) {
    const auto start = EditorLayout::Capture(world);
    std::vector<std::vector<LayoutPiece>> seen{start};
    for (int i = 0; i < 150; ++i) {
        tools->Select(world.Find("FloorLong(Clone)"));
        i % 3 == 0 ? tools->MoveSelection(Vec3(0.25f, 0, 0)) : tools->RotateSelection(15, true);
        seen.push_back(EditorLayout::Capture(world));
    }
    // Undoing step i must land on seen[i - 1]: the first undo goes from seen[150] to seen[149],
    // the last from seen[1] to seen[0]. Checking at each step shows where a drift begins, which a
    // comparison at the end would hide.
    for (int i = 150; i > 0; --i) {
        ASSERT_TRUE(tools->Undo()) << i;
        ASSERT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), seen[size_t(i - 1)])) << i;
    }
    // The history holds exactly one entry per action, so the 151st undo has nothing left. It must
    // report false and leave the layout alone.
    EXPECT_FALSE(tools->Undo());
    EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), start));
    for (int i = 1; i <= 150; ++i) ASSERT_TRUE(tools->Redo()) << i;
    EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), seen.back()));
}

// The undone move waits as a redo until the rotation is made. Replaying it after that would apply
// it to a layout it was never recorded against, so Redo must report false.
TEST_F(LayoutTools_, ANewActionAfterUndoDropsTheRedo) {
    tools->MoveSelection(Vec3(1, 0, 0));
    ASSERT_TRUE(tools->Undo());
    tools->RotateSelection(15, true);
    EXPECT_FALSE(tools->Redo());
}

TEST_F(LayoutTools_, TheGridSnapsPlacedAndDraggedPiecesToWholeAndQuarterUnits) {
    struct Case {
        float grid;
        Vec3 in, out;
    };
    for (const Case c :
         {Case{1.0f, {1.4f, 0.3f, -2.6f}, {1, 0.3f, -3}}, Case{0.25f, {1.4f, 0.3f, -2.6f}, {1.5f, 0.3f, -2.5f}},
          Case{0.25f, {0.1f, 0, 0.13f}, {0, 0, 0.25f}}}) {
        tools->grid = c.grid;
        const Vec3 s = tools->Snap(c.in);
        EXPECT_NEAR(s.x, c.out.x, 1e-5f);
        EXPECT_NEAR(s.y, c.out.y, 1e-5f);
        EXPECT_NEAR(s.z, c.out.z, 1e-5f);
    }
    tools->grid = LayoutTools::kCoarseGrid;
    tools->ToggleGrid();
    EXPECT_EQ(tools->grid, LayoutTools::kFineGrid);
    // Place puts the new piece at the snapped focus: 2.4 is 9.6 quarter steps and goes to 2.5,
    // while 1.1 is 4.4 steps and goes to 1.0.
    tools->focus = Vec3(2.4f, 0, 1.1f);
    engine::GameObject* pole = tools->Place("Pole");
    ASSERT_NE(pole, nullptr);
    EXPECT_EQ(pole->transform().position(), Vec3(2.5f, 0, 1.0f));
}

// From 7 degrees a step of 15 lands on 15, not 22, because a stepped turn ends on a multiple of
// the step. Two steps back pass 0 and reach -15, read as 345. The free turn then adds its 1 degree
// without snapping, giving 346.
TEST_F(LayoutTools_, StepRotationLandsOnWholeStepsAndFreeRotationDoesNot) {
    floor->transform().SetEulerAngles(Vec3(0, 7, 0));
    tools->RotateSelection(15, true);
    EXPECT_NEAR(floor->transform().eulerAngles().y, 15, 1e-3f);
    tools->RotateSelection(-15, true);
    tools->RotateSelection(-15, true);
    EXPECT_NEAR(floor->transform().eulerAngles().y, 345, 1e-3f);
    tools->RotateSelection(1, false);
    EXPECT_NEAR(floor->transform().eulerAngles().y, 346, 1e-3f);
}

// A field that can't be read is skipped and named in the message, while the others still apply: x
// keeps its old value and z becomes 4.5.
TEST_F(LayoutTools_, NumericFieldsRefuseTextThatIsNotANumber) {
    const Vec3 before = floor->transform().position();
    Type(tools->positionFields[0], "abc");
    Type(tools->positionFields[2], "4.5");
    tools->ApplyTransformFields();
    EXPECT_EQ(floor->transform().position(), Vec3(before.x, before.y, 4.5f));
    EXPECT_NE(ed->textMessage->text.find("Position x: \"abc\" is not a number"), std::string::npos)
        << ed->textMessage->text;
}

TEST_F(LayoutTools_, ClicksSelectShiftClicksAddAndADragMovesOnTheGrid) {
    tools->ClearSelection();
    tools->focus = Vec3(0, 0, 3);
    Frames(2);
    input().InjectClick(ScreenOf(hole->transform().position()));
    Frames(2);
    ASSERT_EQ(tools->selection().size(), 1u);
    EXPECT_EQ(tools->selection()[0], hole);

    // Shift has to be down before the click is handled and stay down through its frames; released
    // earlier, the click would replace the selection instead of adding to it.
    input().QueueKey(engine::Key::LeftShift, true);
    input().InjectClick(ScreenOf(Vec3(0, 0, 2)));  // the floor, away from the cup
    Frames(2);
    input().QueueKey(engine::Key::LeftShift, false);
    Frames(1);
    EXPECT_EQ(tools->selection().size(), 2u);

    // A click on empty ground clears; then a drag of the cup moves it by whole units.
    input().InjectClick(ScreenOf(Vec3(6, 0, -6)));
    Frames(2);
    EXPECT_TRUE(tools->selection().empty());
    const Vec3 from = hole->transform().position();
    input().InjectPointerDown(ScreenOf(from));
    Frames(1);
    // The pointer passes 0.5, 1, 1.5 and 2 units with a frame for each, so the drag is seen as a
    // movement and crosses points that lie off the whole-unit grid.
    for (int i = 1; i <= 4; ++i) {
        input().InjectPointerMove(ScreenOf(from + Vec3(0.5f * float(i), 0, 0)));
        Frames(1);
    }
    input().InjectPointerUp(ScreenOf(from + Vec3(2, 0, 0)));
    Frames(2);
    EXPECT_EQ(hole->transform().position(), from + Vec3(2, 0, 0));
    // One undo must take back the whole drag, although it arrived as four separate moves.
    ASSERT_TRUE(tools->Undo());
    EXPECT_EQ(world.Find("Hole(Clone)")->transform().position(), from);
}

// The cup is turned by pressing on it, although SetUp left the floor selected. The pointer moves
// five times by 9 pixels, and the single Undo at the end shows that the five moves were recorded
// as one step.
TEST_F(LayoutTools_, ACtrlDragTurnsTheSelectionFreelyAsOneStep) {
    tools->focus = Vec3(0, 0, 3);
    Frames(2);
    const Vec2 at = ScreenOf(hole->transform().position());
    input().QueueKey(engine::Key::LeftControl, true);
    input().InjectPointerDown(at);
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        input().InjectPointerMove(at + Vec2(9.0f * float(i), 0));
        Frames(1);
    }
    // Released at the last move's position, so the release adds no further turn. Ctrl is let go
    // only afterwards, to keep the whole gesture a turn and not a move.
    input().InjectPointerUp(at + Vec2(45, 0));
    Frames(1);
    input().QueueKey(engine::Key::LeftControl, false);
    Frames(1);
    // 45 pixels at half a degree each; the cup stays where it was.
    EXPECT_NEAR(hole->transform().eulerAngles().y, 22.5f, 0.01f);
    EXPECT_EQ(hole->transform().position(), Vec3(0, 0, 6));
    ASSERT_TRUE(tools->Undo());
    EXPECT_NEAR(world.Find("Hole(Clone)")->transform().eulerAngles().y, 0, 0.01f);
}

TEST_F(LayoutTools_, KeyboardShortcutsActOnTheSelection) {
    struct Case {
        std::vector<engine::Key> keys;
        std::function<bool(const LayoutPiece& before, const std::vector<LayoutPiece>& now)> check;
        const char* what;
    };
    // Returns the first floor in the layout, or a blank piece when there is none. The Delete case
    // relies on that blank: an empty name means the floor is gone.
    const auto floorOf = [](const std::vector<LayoutPiece>& l) {
        for (const auto& p : l)
            if (p.name == "FloorLong") return p;
        return LayoutPiece{};
    };
    const Case cases[] = {
        {{engine::Key::E},
         [&](const LayoutPiece& b, const auto& n) { return floorOf(n).rotation.y != b.rotation.y; },
         "E turns"},
        {{engine::Key::S}, [&](const LayoutPiece&, const auto& n) { return floorOf(n).scale.x == 1.25f; }, "S grows"},
        {{engine::Key::Delete},
         [&](const LayoutPiece&, const auto& n) { return floorOf(n).name.empty(); },
         "Delete removes"},
        {{engine::Key::LeftControl, engine::Key::D},
         [](const LayoutPiece&, const auto& n) { return n.size() == 5; },
         "Ctrl+D duplicates"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools->Select(world.Find("FloorLong(Clone)"));
        const LayoutPiece before = floorOf(EditorLayout::Capture(world));
        // Keys go down in list order, so Ctrl is already held when D arrives. They are released a
        // frame later, after the shortcut has been handled.
        for (engine::Key k : c.keys) input().QueueKey(k, true);
        Frames(1);
        for (engine::Key k : c.keys) input().QueueKey(k, false);
        Frames(1);
        EXPECT_TRUE(c.check(before, EditorLayout::Capture(world)));
        // Ctrl+Z takes back each shortcut, so it is tested four times and the next case starts
        // from the same course. The floor comparison alone would miss a leftover duplicate, hence
        // the piece count.
        input().QueueKey(engine::Key::LeftControl, true);
        input().QueueKey(engine::Key::Z, true);
        Frames(1);
        input().QueueKey(engine::Key::Z, false);
        input().QueueKey(engine::Key::LeftControl, false);
        Frames(1);
        EXPECT_TRUE(editortest::SameLayout({floorOf(EditorLayout::Capture(world))}, {before}));
        EXPECT_EQ(EditorLayout::Capture(world).size(), 4u);
    }
}

TEST_F(LayoutTools_, ASnapshotCopiedToTheClipboardPastesBackTheSameLayout) {
    // A turn and an uneven scale make sure that the text carries both; a snapshot that dropped
    // them would still match an untouched floor.
    floor->transform().SetEulerAngles(Vec3(0, 45, 0));
    floor->transform().SetLocalScale(Vec3(1, 1, 1.5f));
    const auto layout = EditorLayout::Capture(world);
    tools->CopySnapshot();
    const auto copied = app.platform().recordedClipboard();
    ASSERT_EQ(copied.size(), 1u);
    // Emptying the scene first proves that the pieces come from the clipboard and were not simply
    // left standing.
    ed->DeleteButton();
    for (engine::GameObject* go : EditorLayout::Pieces(world)) world.DestroyImmediate(*go);
    ASSERT_TRUE(EditorLayout::Capture(world).empty());
    ASSERT_TRUE(tools->PasteFromClipboard()) << ed->textMessage->text;
    const auto pasted = EditorLayout::Capture(world);
    ASSERT_EQ(pasted.size(), layout.size());
    for (size_t i = 0; i < layout.size(); ++i) {
        EXPECT_EQ(pasted[i].name, layout[i].name);
        EXPECT_LT(glm::length(pasted[i].position - layout[i].position), 1e-5f);
        EXPECT_LT(glm::length(pasted[i].rotation - layout[i].rotation), 1e-3f);
        EXPECT_EQ(pasted[i].scale, layout[i].scale);
    }
    // The text a chat message carries, broken over lines, still pastes.
    std::string wrapped = copied[0];
    // Inserted at character 20, in the middle of the encoded text, so decoding has to skip
    // whitespace anywhere and not only at the ends.
    wrapped.insert(20, "\n  ");
    EXPECT_TRUE(tools->PasteSnapshot(wrapped)) << ed->textMessage->text;
}

TEST_F(LayoutTools_, DamagedSnapshotsAreRefusedWithWhereOrWhatAndChangeNothing) {
    const std::string good = tools->SnapshotText();
    auto bytes = *CourseSnapshot::Base64Decode(good);
    bytes.resize(bytes.size() - 3);
    struct Case {
        std::string text;
        const char* message;
    };
    // Each case breaks a different stage. Three bytes cut off before encoding leave valid Base64
    // with too little data; a '*' at index 8 keeps the length but is no Base64 character; one
    // character fewer breaks the groups of four; and "Teapot" decodes well but names no template.
    const Case cases[] = {
        {CourseSnapshot::Base64Encode(bytes), "byte "},
        {good.substr(0, 8) + "*" + good.substr(9), "character 8 ('*')"},
        {good.substr(0, good.size() - 1), "is not a whole number of 4-character groups"},
        {CourseSnapshot::Encode({CourseSnapshot::MakePiece("Teapot", Vec3(0), Vec3(0), Vec3(1))}),
         "unknown template \"Teapot\""},
    };
    const auto layout = EditorLayout::Capture(world);
    for (const Case& c : cases) {
        EXPECT_FALSE(tools->PasteSnapshot(c.text));
        EXPECT_NE(ed->textMessage->text.find(c.message), std::string::npos) << ed->textMessage->text;
        // A refused paste must not leave a partly built course, so the layout is compared after
        // each failure.
        EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), layout));
    }
}

// Time stands still while editing (scale 0) and runs at 1 during the test. The floor is shifted in
// mid-test to prove that going back restores the captured layout, not merely removes the ball.
TEST_F(LayoutTools_, ThePlayTestPutsTheLayoutBackAsItWas) {
    const auto layout = EditorLayout::Capture(world);
    ASSERT_TRUE(ed->OnClickPlayTest()) << ed->lastMessage();
    EXPECT_NE(world.FindWithTag("ball"), nullptr);
    EXPECT_EQ(world.time().timeScale(), 1);
    // Layout actions stand still while the test runs.
    EXPECT_EQ(tools->Place("Pole"), nullptr);
    floor->transform().SetPosition(Vec3(9, 0, 9));  // as a push by the ball would
    Frames(30);
    ed->OnClickBackToEdit();
    EXPECT_EQ(world.FindWithTag("ball"), nullptr);
    EXPECT_EQ(world.time().timeScale(), 0);
    EXPECT_TRUE(editortest::SameLayout(EditorLayout::Capture(world), layout));
}

}  // namespace
