/*
 * Builds the course editor scene entirely in code: light, ground, two cameras and an interface
 * wired to one CourseEditorController and one LayoutTools. Build creates both components first and
 * links them through two hooks. It then passes them by reference to the build functions, which
 * store pointers to the fields, texts and panels in them and bind buttons to their methods. A
 * press or a finished edit therefore runs straight into one of the two components, which can reach
 * the widgets through the stored pointers. The handlers capture references, so both components
 * must outlive the interface.
 */
#include "tools/editor/CourseEditorScene.h"

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/courses/CourseMakeController.h"
#include "game/courses/CoursePieces.h"
#include "game/play/CameraController.h"
#include "game/play/GameScene.h"
#include "game/play/HudArt.h"
#include "game/shell/CameraScreenAutoFix.h"
#include "tools/editor/CourseEditorController.h"
#include "tools/editor/EditorLayout.h"
#include "tools/editor/LayoutTools.h"
#include "tools/editor/PiecePictures.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using engine::World;

// Components are red, green, blue and alpha. The bars stop at 0.94 alpha, so a little of the scene
// shows through them.
const Vec4 kBar(0.11f, 0.13f, 0.19f, 0.94f);
// Buttons are coloured by role: kButton for ordinary actions, kPlay for loading, testing, retrying
// and "Yes", kCommand for the three authoring commands and "No".
const Vec4 kButton(0.25f, 0.42f, 0.78f, 1);
const Vec4 kCommand(0.55f, 0.33f, 0.18f, 1);
const Vec4 kPlay(0.18f, 0.55f, 0.3f, 1);
const Vec4 kField(0.95f, 0.95f, 0.97f, 1);
const Vec4 kLabel(0.86f, 0.88f, 0.94f, 1);
constexpr int kFont = 15;
// Vertical pitch of the inspector's field rows. Their controls are kRow - 4 = 26 high, which
// leaves a gap of 4 between neighbours.
constexpr float kRow = 30;

// A rectangle anchored at `anchor` of its parent with its pivot there too, so positions
// are offsets from that corner or edge.
GameObject& Rect(World& w, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = engine::CreateUiObject(w, name, parent, anchor, pos, size);
    // The creation call takes an anchor but no pivot, so the pivot is set here. With anchor (1,
    // 0), a position of (-14, 14) puts the lower right corner 14 in from the parent's lower right
    // corner.
    go.GetComponent<engine::RectTransform>()->pivot = anchor;
    return go;
}

// A rectangle stretched along one edge: `min`/`max` anchors, pivot at `pivot`.
GameObject& Band(World& w, const std::string& name, GameObject& parent, Vec2 min, Vec2 max, Vec2 pivot, Vec2 pos,
                 Vec2 size) {
    GameObject& go = engine::CreateUiObject(w, name, parent, min, pos, size);
    auto* rt = go.GetComponent<engine::RectTransform>();
    // Creation got a single anchor point, so the real pair is set here, and position and size are
    // written again once anchors and pivot are final. Along a stretched axis the size is a
    // difference from the parent's: anchors 0 and 1 with -16 give a band 16 narrower than its
    // parent. Where both anchors are equal, the size is taken as it stands.
    rt->anchorMin = min;
    rt->anchorMax = max;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

engine::Image& Fill(GameObject& go, Vec4 colour) {
    auto& img = go.AddComponent<engine::Image>();
    img.color = colour;
    return img;
}

// The text lives on a child stretched over `parent`, so the parent's rectangle sets its bounds and
// the parent stays free to carry an Image or a Button.
engine::Text& Label(World& w, GameObject& parent, const std::string& name, const std::string& text, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, Vec4 colour = Vec4(1)) {
    GameObject& go = engine::CreateStretchedUiObject(w, name, parent);
    auto& t = go.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = colour;
    return t;
}

// The caption is the only child made here, so it is child 0 of the button. BuildInspector relies
// on that to find the grid button's text.
engine::Button& MakeButton(World& w, GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                           Vec2 pos, Vec2 size, Vec4 colour, std::function<void()> onClick) {
    GameObject& go = Rect(w, name, parent, anchor, pos, size);
    Fill(go, colour);
    auto& b = go.AddComponent<engine::Button>();
    Label(w, go, "Label", label, kFont);
    // An empty callback adds no listener. The turn buttons of the play HUD pass {} and listen for
    // press and release instead.
    if (onClick) b.onClick.AddListener(std::move(onClick));
    return b;
}

engine::InputField& MakeField(World& w, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject& go = Rect(w, name, parent, anchor, pos, size);
    Fill(go, kField);
    auto& text = Label(w, go, "Text", "", kFont, engine::TextAnchor::MiddleLeft, Vec4(0.08f, 0.09f, 0.12f, 1));
    // Without wrapping, a long value stays on one line instead of breaking out of the low field.
    text.wrap = false;
    // The text is stretched over the field, so -8 makes it 8 narrower than the field and keeps
    // characters off its edges.
    text.gameObject().GetComponent<engine::RectTransform>()->sizeDelta = Vec2(-8, 0);
    auto& field = go.AddComponent<engine::InputField>();
    field.textComponent = &text;
    field.characterLimit = 12;
    return field;
}

// A labelled field on one row of the inspector: the label on the left, the field on the right.
engine::InputField& RowField(World& w, GameObject& panel, const std::string& name, const std::string& label, float y) {
    // `y` is the row's top edge measured from the top of the panel, so it is negative and falls
    // row by row. The field takes the right 80 of the 196 units, which leaves 116 for the caption;
    // a longer caption would run into the field.
    GameObject& row = Rect(w, name + "Row", panel, Vec2(0, 1), Vec2(8, y), Vec2(196, kRow - 4));
    Label(w, row, "Caption", label, kFont, engine::TextAnchor::MiddleLeft, kLabel);
    return MakeField(w, row, name, Vec2(1, 0.5f), Vec2(0, 0), Vec2(80, kRow - 4));
}

// Three fields x, y, z on one row.
std::array<engine::InputField*, 3> Triple(World& w, GameObject& panel, const std::string& name,
                                          const std::string& label, float y) {
    GameObject& row = Rect(w, name + "Row", panel, Vec2(0, 1), Vec2(8, y), Vec2(196, kRow - 4));
    Label(w, row, "Caption", label, kFont, engine::TextAnchor::MiddleLeft, kLabel);
    std::array<engine::InputField*, 3> out{};
    static const char* const kAxis[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        // The fields start at 52, 100 and 148. Each is 45 wide with 3 between them, so the last
        // ends at 193, inside the row's 196, and the caption has the first 52 to itself.
        out[size_t(a)] =
            &MakeField(w, row, name + kAxis[a], Vec2(0, 0.5f), Vec2(52 + 48.0f * float(a), 0), Vec2(45, kRow - 4));
    }
    return out;
}

// Headings are 22 high, and the inspector gives them a pitch of 24 instead of kRow.
engine::Text& Heading(World& w, GameObject& panel, const std::string& name, const std::string& text, float y) {
    GameObject& row = Rect(w, name, panel, Vec2(0, 1), Vec2(8, y), Vec2(196, 22));
    return Label(w, row, "Text", text, kFont, engine::TextAnchor::MiddleLeft, Vec4(1, 0.8f, 0.45f, 1));
}

// Returns the author's camera so that Build can hand it to the layout tools as well; the
// controller gets both cameras here.
GameObject& BuildWorld(World& w, CourseEditorController& ed) {
    GameObject& sun = w.CreateGameObject("Directional Light");
    sun.transform().SetEulerAngles(Vec3(52, -35, 0));
    auto& light = sun.AddComponent<engine::Light>();
    light.intensity = 1.05f;
    light.shadowStrength = 0.5f;

    // A checkered ground of 1-unit squares under the course, so the grid can be seen.
    GameObject& grid = w.CreateGameObject("EditorGrid");
    // Slightly below zero, so that surfaces lying at height 0 do not share the ground's plane and
    // flicker against it.
    grid.transform().SetPosition(Vec3(0, -0.02f, 0));
    grid.transform().SetLocalScale(Vec3(6, 1, 6));
    auto& gr = grid.AddComponent<engine::MeshRenderer>();
    gr.mesh = std::make_shared<const engine::Mesh>(engine::primitives::Plane(1));
    gr.material.texture = engine::Texture::Checker(64, 2, Vec4(0.36f, 0.52f, 0.38f, 1), Vec4(0.32f, 0.47f, 0.34f, 1));
    // The repeat count belongs to the ground's scale of 6: changing one without the other changes
    // the size of the squares, and they would no longer measure one unit.
    gr.material.textureScale = Vec2(30, 30);
    gr.material.castShadows = false;
    // The grid joins the palette and the inspector in editOnly. The top bar and the status bar are
    // not put there.
    ed.editOnly.push_back(&grid);

    GameObject& editCam = w.CreateGameObject("EditorCamera");
    editCam.AddComponent<engine::Camera>().fieldOfView = 55;
    ed.editCamera = &editCam;

    GameObject& courseCam = w.CreateGameObject("CourseCamera");
    courseCam.transform().SetPosition(Vec3(0, 6, -10));
    courseCam.AddComponent<engine::Camera>().fieldOfView = 62;
    courseCam.AddComponent<game::CameraScreenAutoFix>();
    auto& orbit = courseCam.AddComponent<game::CameraController>();
    orbit.elevation = 0;
    orbit.isLookTarget = true;
    orbit.isPositionLerp = false;
    orbit.azimuth = 180;
    orbit.radius = 10;
    orbit.cameraY = 6;
    // Only index 1 is filled here; the author's camera is handed over separately through
    // editCamera.
    ed.cameraArray[1] = &courseCam;
    return editCam;
}

void BuildTopBar(World& w, GameObject& canvas, CourseEditorController& ed, LayoutTools& tools) {
    GameObject& top = Band(w, "Top", canvas, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 92));
    Fill(top, kBar);
    const Vec2 tl(0, 1);
    float x = 6;
    // Hands out the left edge for a control of the given width and moves the cursor past it plus a
    // gap of 5. Starting at 6, next(42) returns 6 and leaves x at 53, where the following button
    // begins.
    auto next = [&x](float width) {
        const float at = x;
        x += width + 5;
        return at;
    };
    // Each width is written twice, once for next and once in the size. The two must agree, or the
    // following control overlaps this one or leaves a hole.
    ed.loadNumInputField = &MakeField(w, top, "LoadNum", tl, Vec2(next(42), -6), Vec2(42, 38));
    MakeButton(w, top, "Load", "Load+Play", tl, Vec2(next(86), -6), Vec2(86, 38), kPlay,
               [&ed] { ed.OnClickCourseLoad(); });
    MakeButton(w, top, "Save", "Save", tl, Vec2(next(58), -6), Vec2(58, 38), kButton, [&ed] { ed.OnClickSave(); });
    MakeButton(w, top, "Test", "Test", tl, Vec2(next(54), -6), Vec2(54, 38), kPlay, [&ed] { ed.OnClickPlayTest(); });
    MakeButton(w, top, "Edit", "Edit", tl, Vec2(next(50), -6), Vec2(50, 38), kButton,
               [&ed] { ed.OnClickBackToEdit(); });
    MakeButton(w, top, "CameraSwitch", "Camera", tl, Vec2(next(70), -6), Vec2(70, 38), kButton,
               [&ed] { ed.OnClickCameraSwitch(); });
    MakeButton(w, top, "Copy", "Copy", tl, Vec2(next(54), -6), Vec2(54, 38), kButton,
               [&tools] { tools.CopySnapshot(); });
    MakeButton(w, top, "Paste", "Paste", tl, Vec2(next(58), -6), Vec2(58, 38), kButton,
               [&tools] { tools.PasteFromClipboard(); });
    MakeButton(w, top, "Undo", "Undo", tl, Vec2(next(54), -6), Vec2(54, 38), kButton, [&tools] { tools.Undo(); });
    MakeButton(w, top, "Redo", "Redo", tl, Vec2(next(54), -6), Vec2(54, 38), kButton, [&tools] { tools.Redo(); });

    // The three authoring commands with the slots they act on.
    x = 6;
    // With x reset, this starts a second row. The first row spans -6 to -44, and this one spans
    // -50 to -86, which still fits the bar's height of 92.
    MakeButton(w, top, "DeleteCoursePrefab", "Delete CoursePrefab", tl, Vec2(next(150), -50), Vec2(150, 36), kCommand,
               [&ed] { ed.DeleteButton(); });
    ed.courseLevelAInputField = &MakeField(w, top, "CourseLevelA", tl, Vec2(next(40), -50), Vec2(40, 36));
    ed.courseLevelBInputField = &MakeField(w, top, "CourseLevelB", tl, Vec2(next(40), -50), Vec2(40, 36));
    MakeButton(w, top, "CourseLevelChange", "Course Level Change", tl, Vec2(next(152), -50), Vec2(152, 36), kCommand,
               [&ed] { ed.CourseLevelChange(); });
    ed.loadCourseNumInputField = &MakeField(w, top, "LoadCourseNum", tl, Vec2(next(40), -50), Vec2(40, 36));
    MakeButton(w, top, "LoadCourseData", "Load CourseData", tl, Vec2(next(130), -50), Vec2(130, 36), kCommand,
               [&ed] { ed.LoadCourseData(); });
}

GameObject& BuildPalette(World& w, GameObject& canvas, LayoutTools& tools) {
    // The palette fills the space between the top bar (92) and the status bar (64), so its height
    // is the canvas height less 156. Its centre moves by (64 - 92) / 2 = -14. On a canvas 960 high
    // it runs from 64 to 868. A change to either bar's height must be carried into both numbers,
    // here and in BuildInspector.
    GameObject& palette =
        Band(w, "Palette", canvas, Vec2(0, 0), Vec2(0, 1), Vec2(0, 0.5f), Vec2(0, -14), Vec2(112, -92 - 64));
    Fill(palette, kBar);
    // Clips the tiles that scroll beyond the palette, which would otherwise be drawn over the bars
    // above and below.
    palette.AddComponent<engine::RectMask2D>();
    // The height of 100 is only a start value, as the layout group below fits the height to the
    // tiles. The top pivot makes the list grow downwards.
    GameObject& content = Band(w, "Content", palette, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0), Vec2(0, 100));
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.padding = Vec4(4, 4, 4, 4);
    layout.fitHeightToContent = true;
    PiecePictures pictures(w.resources().root());
    for (std::string_view name : CoursePieces::KnownNames()) {
        const std::string n(name);
        // The group stacks the tiles, so their position is left at zero. The width of 104 is the
        // palette's 112 less the padding of 4 on both sides.
        GameObject& tile = Rect(w, n, content, Vec2(0.5f, 1), Vec2(0), Vec2(104, 88));
        Fill(tile, Vec4(0.2f, 0.23f, 0.32f, 1));
        auto& b = tile.AddComponent<engine::Button>();
        // The name is captured by value because `n` ends with this pass of the loop, while the
        // handler runs much later.
        b.onClick.AddListener([&tools, n] { tools.Place(n); });
        // The picture covers 2 to 66 from the top of the tile. The caption, 20 high and 2 above
        // the bottom of the 88, covers 66 to 86, so the two meet without overlapping.
        GameObject& pic = Rect(w, "Picture", tile, Vec2(0.5f, 1), Vec2(0, -2), Vec2(64, 64));
        auto& img = pic.AddComponent<engine::Image>();
        img.sprite = pictures.Get(n);
        // Lets a press on the picture reach the tile's button underneath.
        img.raycastTarget = false;
        GameObject& caption = Rect(w, "Name", tile, Vec2(0.5f, 0), Vec2(0, 2), Vec2(104, 20));
        Label(w, caption, "Text", n, 13);
    }
    auto& scroll = palette.AddComponent<engine::ScrollRect>();
    scroll.content = content.GetComponent<engine::RectTransform>();
    scroll.horizontal = false;
    return palette;
}

GameObject& BuildInspector(World& w, GameObject& canvas, CourseEditorController& ed, LayoutTools& tools) {
    // Mirrors the palette on the right edge, with the same height and the same shift of -14.
    GameObject& panel =
        Band(w, "Inspector", canvas, Vec2(1, 0), Vec2(1, 1), Vec2(1, 0.5f), Vec2(0, -14), Vec2(212, -92 - 64));
    Fill(panel, kBar);
    float y = -4;
    // Returns the top of the next row and moves down by its height. From -4, the heading's row(24)
    // returns -4 and the first field gets -28, the next -58. The order of the calls is therefore
    // the order on screen.
    auto row = [&y](float h = kRow) {
        const float at = y;
        y -= h;
        return at;
    };
    Heading(w, panel, "CourseHeading", "Course", row(24));
    // The course fields get no listener here, unlike the camera, transform and chest fields below.
    // They are only handed to the controller.
    ed.courseLevelInputField = &RowField(w, panel, "CourseLevel", "Course index", row());
    ed.courseTypeInputField = &RowField(w, panel, "CourseType", "Course type", row());
    static const char* const kNames[4] = {"ClearStar3", "ClearStar2", "ClearStar1", "GameOver"};
    static const char* const kLabels[4] = {"3 stars up to", "2 stars up to", "1 star up to", "Stroke limit"};
    // The index is the contract with the controller: 0 to 2 are the limits for three, two and one
    // stars, and 3 is the stroke limit. Reordering the names would silently swap the values.
    for (size_t i = 0; i < 4; ++i) ed.inputFields[i] = &RowField(w, panel, kNames[i], kLabels[i], row());
    tools.cameraRadiusField = &RowField(w, panel, "CameraRadius", "Camera radius", row());
    tools.cameraHeightField = &RowField(w, panel, "CameraHeight", "Camera height", row());
    // Both fields share one handler, which ignores the text it is passed. ApplyCameraFields is not
    // told which field changed, so finishing an edit in either one calls it for the pair.
    for (engine::InputField* f : {tools.cameraRadiusField, tools.cameraHeightField})
        f->onEndEdit.AddListener([&tools](const std::string&) { tools.ApplyCameraFields(); });

    Heading(w, panel, "PieceHeading", "Piece", row(24));
    GameObject& selRow = Rect(w, "Selection", panel, Vec2(0, 1), Vec2(8, row(24)), Vec2(196, 22));
    tools.textSelection = &Label(w, selRow, "Text", "Nothing selected", kFont, engine::TextAnchor::MiddleLeft, kLabel);
    tools.positionFields = Triple(w, panel, "Position", "Pos", row());
    tools.rotationFields = Triple(w, panel, "Rotation", "Rot", row());
    tools.scaleFields = Triple(w, panel, "Scale", "Scale", row());
    // All nine fields work the same way: finishing any one of them calls ApplyTransformFields
    // without saying which.
    for (const auto* fields : {&tools.positionFields, &tools.rotationFields, &tools.scaleFields}) {
        for (engine::InputField* f : *fields)
            f->onEndEdit.AddListener([&tools](const std::string&) { tools.ApplyTransformFields(); });
    }
    tools.chestKindField = &RowField(w, panel, "ChestKind", "Chest kind 0/1", row());
    tools.chestNumberField = &RowField(w, panel, "ChestNumber", "Chest item", row());
    for (engine::InputField* f : {tools.chestKindField, tools.chestNumberField})
        f->onEndEdit.AddListener([&tools](const std::string&) { tools.ApplyChestFields(); });

    // Taken once and shared, because each call to `row` moves down and the four buttons must stand
    // on one line.
    const float buttons = row(36);
    const Vec2 tl(0, 1);
    // The captions are fixed text while the angle comes from kRotateStep, so a new step needs new
    // captions too. Four buttons 46 wide with gaps of 4 run from 8 to 204, leaving a margin of 8
    // in the panel's 212.
    MakeButton(w, panel, "RotateLeft", "-15\u00b0", tl, Vec2(8, buttons), Vec2(46, 32), kButton,
               [&tools] { tools.RotateSelection(-LayoutTools::kRotateStep, true); });
    MakeButton(w, panel, "RotateRight", "+15\u00b0", tl, Vec2(58, buttons), Vec2(46, 32), kButton,
               [&tools] { tools.RotateSelection(LayoutTools::kRotateStep, true); });
    MakeButton(w, panel, "Duplicate", "Dup", tl, Vec2(108, buttons), Vec2(46, 32), kButton,
               [&tools] { tools.Duplicate(); });
    MakeButton(w, panel, "Delete", "Del", tl, Vec2(158, buttons), Vec2(46, 32), kButton,
               [&tools] { tools.DeleteSelection(); });
    const float more = row(36);
    MakeButton(w, panel, "ScaleDown", "Scale-", tl, Vec2(8, more), Vec2(62, 32), kButton,
               [&tools] { tools.ScaleSelection(-LayoutTools::kScaleStep); });
    MakeButton(w, panel, "ScaleUp", "Scale+", tl, Vec2(74, more), Vec2(62, 32), kButton,
               [&tools] { tools.ScaleSelection(LayoutTools::kScaleStep); });
    auto& gridButton = MakeButton(w, panel, "Grid", "Grid 1", tl, Vec2(140, more), Vec2(64, 32), kButton,
                                  [&tools] { tools.ToggleGrid(); });
    // Child 0 is the caption MakeButton created. The tools keep it so that the button can show the
    // current grid setting, which starts as "Grid 1".
    tools.textGrid = gridButton.gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    return panel;
}

void BuildStatus(World& w, GameObject& canvas, CourseEditorController& ed) {
    GameObject& bar = Band(w, "Status", canvas, Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0), Vec2(0, 64));
    Fill(bar, kBar);
    // The problem line takes 2 to 24 from the top of the bar. The message below it is 38 high and
    // starts 2 above the bottom, so it reaches 40, exactly where the problem line ends (64 - 24).
    GameObject& problems =
        Band(w, "FieldProblems", bar, Vec2(0, 1), Vec2(1, 1), Vec2(0.5f, 1), Vec2(0, -2), Vec2(-16, 22));
    ed.textFieldProblems =
        &Label(w, problems, "Text", "", kFont, engine::TextAnchor::MiddleLeft, Vec4(1, 0.45f, 0.4f, 1));
    GameObject& message = Band(w, "Message", bar, Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(0, 2), Vec2(-16, 38));
    ed.textMessage = &Label(w, message, "Text", "", kFont, engine::TextAnchor::MiddleLeft, kLabel);
}

// Builds a centred panel with a title and two buttons. A non-null `result` receives the title's
// text object, so the caller can change the title later; null leaves it fixed.
engine::CanvasGroup& ResultPanel(World& w, GameObject& canvas, const std::string& name, const std::string& title,
                                 Vec4 colour, CourseEditorController& ed, engine::Text** result) {
    GameObject& panel = Rect(w, name, canvas, Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(340, 170));
    Fill(panel, colour);
    GameObject& head = Rect(w, "Title", panel, Vec2(0.5f, 1), Vec2(0, -8), Vec2(320, 60));
    engine::Text& t = Label(w, head, "Text", title, 26);
    if (result != nullptr) *result = &t;
    // The order matters: the finished test is left for edit mode first, and only then is a new one
    // started.
    MakeButton(w, panel, "Retry", "Play again", Vec2(0, 0), Vec2(14, 14), Vec2(150, 48), kPlay, [&ed] {
        ed.OnClickBackToEdit();
        ed.OnClickPlayTest();
    });
    MakeButton(w, panel, "BackToEdit", "Edit", Vec2(1, 0), Vec2(-14, 14), Vec2(150, 48), kButton,
               [&ed] { ed.OnClickBackToEdit(); });
    return panel.AddComponent<engine::CanvasGroup>();
}

void BuildPlayHud(World& w, GameObject& canvas, CourseEditorController& ed) {
    GameObject& hud = engine::CreateStretchedUiObject(w, "PlayHud", canvas);
    GameObject& hits = Rect(w, "Hits", hud, Vec2(0.5f, 1), Vec2(0, -100), Vec2(200, 44));
    Fill(hits, Vec4(0, 0, 0, 0.45f));
    ed.textHits = &Label(w, hits, "Text", "0 / 3", 26);
    // Turning lasts as long as the button is held, so it needs press and release events, not a
    // click. The callback is left empty for that reason.
    auto& left = MakeButton(w, hud, "RotateButtonL", "\u25c0", Vec2(0, 0), Vec2(16, 80), Vec2(84, 84), kButton, {});
    left.onPointerDown.AddListener([&ed] { ed.OnPointerDownRotateButtonL(); });
    left.onPointerUp.AddListener([&ed] { ed.OnPointerUpRotateButtonL(); });
    auto& right = MakeButton(w, hud, "RotateButtonR", "\u25b6", Vec2(1, 0), Vec2(-16, 80), Vec2(84, 84), kButton, {});
    right.onPointerDown.AddListener([&ed] { ed.OnPointerDownRotateButtonR(); });
    right.onPointerUp.AddListener([&ed] { ed.OnPointerUpRotateButtonR(); });
    MakeButton(w, hud, "SwingRetry", "Redo shot", Vec2(0.5f, 0), Vec2(-70, 92), Vec2(120, 60), kPlay,
               [&ed] { ed.OnClickSwingRetry(); });
    MakeButton(w, hud, "CameraSwitch", "Camera", Vec2(0.5f, 0), Vec2(70, 92), Vec2(120, 60), kButton,
               [&ed] { ed.OnClickCameraSwitch(); });
    // The ball's power bar and touch mark, as play shows them: the ball places and sizes them.
    GameObject& bar = Rect(w, "PowerBar", hud, Vec2(0), Vec2(0), Vec2(14, 22));
    // Replaces the corner pivot set by Rect. With the pivot at the middle of the lower edge, the
    // bar grows upwards from its position when its height changes.
    bar.GetComponent<engine::RectTransform>()->pivot = Vec2(0.5f, 0);
    // The controller gets no pointer to the bar or the mark. The tags identify them, so their
    // spelling must be kept.
    bar.SetTag("powerbar");
    auto& barImage = bar.AddComponent<engine::Image>();
    barImage.sprite = game::HudArt::PowerBar();
    barImage.raycastTarget = false;
    GameObject& mark = Rect(w, "ActiveMark", hud, Vec2(0), Vec2(0), Vec2(64, 64));
    // A centred pivot puts the middle of the ring on its position.
    mark.GetComponent<engine::RectTransform>()->pivot = Vec2(0.5f);
    mark.SetTag("ActiveMark");
    auto& markImage = mark.AddComponent<engine::Image>();
    markImage.sprite = game::HudArt::Ring();
    markImage.color = Vec4(1, 1, 1, 0.95f);
    markImage.raycastTarget = false;
    // Starts invisible, but stays active in the scene.
    mark.AddComponent<engine::CanvasGroup>().alpha = 0;
    ed.playHud = &hud;
    // Only the clear panel hands its title to the controller; the game over panel passes null and
    // keeps its text.
    ed.panelGameClear =
        &ResultPanel(w, hud, "PanelGameClear", "Clear!", Vec4(0.12f, 0.4f, 0.22f, 0.95f), ed, &ed.textClearResult);
    ed.panelGameOver =
        &ResultPanel(w, hud, "PanelGameOver", "Game over", Vec4(0.45f, 0.14f, 0.14f, 0.95f), ed, nullptr);
}

// One dialog serves every question: the text starts empty and is handed to the controller, and
// both answers go back to it. It sits on the dialog canvas, apart from the editor's own.
void BuildConfirm(World& w, GameObject& dialogCanvas, CourseEditorController& ed) {
    GameObject& panel = Rect(w, "Confirm", dialogCanvas, Vec2(0.5f, 0.5f), Vec2(0), Vec2(420, 210));
    Fill(panel, Vec4(0.16f, 0.18f, 0.26f, 0.98f));
    GameObject& text = Rect(w, "Question", panel, Vec2(0.5f, 1), Vec2(0, -10), Vec2(396, 120));
    ed.textConfirm = &Label(w, text, "Text", "", 17);
    MakeButton(w, panel, "Yes", "Yes", Vec2(0, 0), Vec2(16, 14), Vec2(180, 50), kPlay, [&ed] { ed.OnClickConfirm(); });
    MakeButton(w, panel, "No", "No", Vec2(1, 0), Vec2(-16, 14), Vec2(180, 50), kCommand,
               [&ed] { ed.OnClickCancelConfirm(); });
    ed.panelConfirm = &panel;
}

}  // namespace

void CourseEditorScene::Register(engine::World& world) {
    // Registering builds nothing; the objects are made when the world runs this callback for the
    // scene.
    world.RegisterScene("CourseEditor", [](engine::World& w) { Build(w); });
}

void CourseEditorScene::Build(engine::World& w) {
    // Sets the physics step for the whole world, about 167 steps per simulated second.
    w.time().SetFixedDeltaTime(0.006);
    GameObject& root = w.CreateGameObject("CourseEditorController");
    GameObject& maker = w.CreateGameObject("CourseMakeController");
    auto& ed = root.AddComponent<CourseEditorController>();
    ed.courseMakeController = &maker.AddComponent<CourseMakeController>(true);
    ed.prefabCamControl = game::GameScene::kCamControlTemplate;
    // The editor tests with one fixed ball, the template whose name is the prefix followed by
    // "00".
    ed.prefabBall = std::string(game::GameScene::kBallTemplatePrefix) + "00";
    auto& tools = root.AddComponent<LayoutTools>();
    tools.controller = &ed;
    // The hooks let the controller reach undo and the tools' update after a replaced layout
    // without calling LayoutTools directly. They are set before any button exists, so no press can
    // find them empty.
    ed.beforeLayoutChange = [&tools] { tools.RememberForUndo(); };
    ed.afterLayoutReplaced = [&tools] { tools.AfterLayoutReplaced(); };

    GameObject& editCam = BuildWorld(w, ed);
    tools.editCamera = &editCam;

    GameObject& canvas = engine::CreateCanvas(w, "EditorCanvas", Vec2(960, 960), 0.5f);
    GameObject& dialogs = engine::CreateCanvas(w, "EditorDialogs", Vec2(960, 960), 0.5f, 10);
    ed.canvas = &canvas;
    ed.dialogCanvas = &dialogs;
    BuildPlayHud(w, canvas, ed);
    ed.editOnly.push_back(&BuildPalette(w, canvas, tools));
    ed.editOnly.push_back(&BuildInspector(w, canvas, ed, tools));
    BuildTopBar(w, canvas, ed, tools);
    BuildStatus(w, canvas, ed);
    BuildConfirm(w, dialogs, ed);

    // A new course starts with the piece the course camera circles.
    LayoutPiece target;
    target.name = std::string(CoursePieces::kCameraTarget);
    // Make calls neither hook, so this first piece leaves no undo step. Its result is ignored: if
    // the template is missing, the scene simply opens without the piece.
    EditorLayout::Make(w, target);
}
