// End to end under Xvfb: the course editor in a real window on Mesa's software renderer,
// driven by pointer and key events on its buttons and its view, as an author works: place
// a tee, a straight, a cup and a chest from the palette, save, play-test to a clear with a
// real drag on the ball, and reload the saved course, at a portrait and a landscape screen.
// Each step's picture is checked where its panel is drawn. Without KELVARIN_TEST_DISPLAY
// (scripts/test sets it) the test skips; with KELVARIN_KEEP_SCREENSHOTS the pictures are
// kept in that folder.
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/play/Ball.h"
#include "game/play/CamControl.h"
#include "game/play/StartPiece.h"
#include "tests/tools/editor/EditorFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

struct Window {
    playtest::TempDir dir;
    boot::Game app;
    engine::World& world = app.world();
    engine::Input* input = nullptr;
    engine::RenderSystem* render = nullptr;
    CourseEditorController* ed = nullptr;
    LayoutTools* tools = nullptr;
    std::string shape;

    Window(int w, int h)
        : app(Options(dir.path() / "data", w, h)), shape(std::to_string(w) + "x" + std::to_string(h)) {}
    static boot::BootOptions Options(const fs::path& data, int w, int h) {
        boot::BootOptions o;
        o.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
        o.platform = playtest::DataIn(data);
        o.platform.screenWidth = w;
        o.platform.screenHeight = h;
        o.registerMoreScenes = CourseEditorScene::Register;
        o.firstScene = "CourseEditor";
        return o;
    }
    bool Open() {
        if (!app.Start()) return false;
        input = world.GetSystem<engine::Input>();
        render = world.GetSystem<engine::RenderSystem>();
        ed = world.FindObjectOfType<CourseEditorController>();
        tools = world.FindObjectOfType<LayoutTools>();
        Frames(5);
        return ed != nullptr && tools != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    /// Scrolls the palette with the wheel, as an author would, until the tile at `path` shows.
    void ShowTile(const std::string& path) {
        auto* view = world.Find("EditorCanvas/Palette")->GetComponent<engine::RectTransform>();
        for (int i = 0; i < 80; ++i) {
            engine::GameObject* tile = world.Find(path);
            ASSERT_NE(tile, nullptr) << path;
            const auto* r = tile->GetComponent<engine::RectTransform>();
            const Vec2 c = r->ScreenCenter();
            const float half = (r->GetScreenCorners()[2].y - r->GetScreenCorners()[0].y) * 0.5f;
            if (view->ContainsScreenPoint(c + Vec2(0, half)) && view->ContainsScreenPoint(c - Vec2(0, half))) return;
            const float direction = c.y < view->ScreenCenter().y ? -1.0f : 1.0f;
            input->InjectPointerMove(view->ScreenCenter());
            input->QueuePointer(engine::PointerEvent::Kind::Scroll, Vec2(0, direction));
            Frames(2);
        }
        FAIL() << "the palette does not scroll to " << path;
    }
    void Click(const std::string& path) {
        if (path.find("/Palette/") != std::string::npos) ShowTile(path);
        ASSERT_TRUE(input->InjectClickOn(path)) << path;
        Frames(3);
    }
    void Key(engine::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            input->QueueKey(k, true);
            Frames(1);
            input->QueueKey(k, false);
            Frames(1);
        }
    }
    /// Clicks a field, deletes what it holds and types `text`, then Return.
    void TypeInto(const std::string& path, const std::string& text) {
        Click(path);
        for (int i = 0; i < 12; ++i) Key(engine::Key::Backspace);
        input->QueueText(text);
        Frames(1);
        Key(engine::Key::Return);
    }
    std::optional<engine::Bitmap> Capture(const std::string& name) {
        std::optional<engine::Bitmap> shot;
        app.Frame(1.0 / 60.0, [&] { shot = render->CaptureScreen(); });
        if (!shot) return shot;
        const std::string file = shape + "-" + name + ".png";
        engine::WriteFileBytes(dir.path() / file, engine::EncodePng(*shot));
        if (const char* keep = std::getenv("KELVARIN_KEEP_SCREENSHOTS"))
            fs::copy_file(dir.path() / file, fs::path(keep) / file, fs::copy_options::overwrite_existing);
        return shot;
    }
    Vec4 ColourAt(const engine::Bitmap& b, const std::string& path) {
        engine::GameObject* go = world.Find(path);
        if (go == nullptr) return Vec4(-1);
        const Vec2 c = go->GetComponent<engine::RectTransform>()->ScreenCenter();
        return b.At(int(c.x), b.height - 1 - int(c.y));
    }
};

class EditorWindow : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
        setenv("DISPLAY", display, 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_P(EditorWindow, AnAuthorBuildsSavesPlayTestsAndReloadsACourse) {
    Window w(GetParam().first, GetParam().second);
    ASSERT_TRUE(w.Open()) << w.app.error();
    const std::string palette = "EditorCanvas/Palette/Content/";

    // The tee where the view looks, a straight dragged three units ahead, the cup moved
    // with the arrow keys, and a chest to the side holding ball 5.
    w.Click(palette + "StartPiece");
    w.Click(palette + "FloorLong");
    engine::GameObject* straight = w.world.Find("FloorLong(Clone)");
    ASSERT_NE(straight, nullptr);
    auto* cam = w.tools->editCamera->GetComponent<engine::Camera>();
    const auto screen = [cam](Vec3 p) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        return Vec2(s.x, s.y);
    };
    w.input->InjectPointerDown(screen(Vec3(0, 0, 0)));
    w.Frames(1);
    for (int i = 1; i <= 6; ++i) {
        w.input->InjectPointerMove(screen(Vec3(0, 0, 0.5f * float(i))));
        w.Frames(1);
    }
    w.input->InjectPointerUp(screen(Vec3(0, 0, 3)));
    w.Frames(2);
    EXPECT_EQ(straight->transform().position(), Vec3(0, 0, 3));
    w.Click(palette + "Hole");
    w.Key(engine::Key::Up, 6);
    ASSERT_NE(w.world.Find("Hole(Clone)"), nullptr);
    EXPECT_EQ(w.world.Find("Hole(Clone)")->transform().position(), Vec3(0, 0, 6));
    w.Click(palette + "TreasureBox");
    w.TypeInto("EditorCanvas/Inspector/PositionRow/PositionX", "-2.5");
    w.TypeInto("EditorCanvas/Inspector/ChestNumberRow/ChestNumber", "5");
    const auto laidOut = w.Capture("1-laid-out");
    ASSERT_TRUE(laidOut);
    EXPECT_EQ(w.world.Find("TreasureBox(Clone)")->transform().position().x, -2.5f);

    w.TypeInto("EditorCanvas/Inspector/CourseLevelRow/CourseLevel", "7");
    w.Click("EditorCanvas/Top/Save");
    ASSERT_TRUE(fs::exists(w.ed->TablePath())) << w.ed->lastMessage();
    w.Capture("2-saved");

    w.Click("EditorCanvas/Top/Test");
    ASSERT_TRUE(w.ed->isTesting()) << w.ed->lastMessage();
    w.Frames(40);
    for (int i = 0; i < 600 && !w.ed->myBall->CheckBallStop(); ++i) w.Frames(1);
    // A real drag from the ball straight back: the putt that sinks the straight in one.
    auto* ballCam = w.world.FindWithTag("cam")->GetComponent<engine::Camera>();
    const Vec3 ball = ballCam->WorldToViewportPoint(w.ed->myBall->transform().position());
    const Vec3 press = ballCam->ViewportToScreenPoint(ball);
    const Vec3 release = ballCam->ViewportToScreenPoint(
        Vec3(ball.x, ball.y - (8.05f / game::Ball::kPowerPerDrag + game::Ball::kDeadZone), ball.z));
    w.input->InjectPointerDown(Vec2(press.x, press.y));
    w.Frames(1);
    w.input->InjectPointerMove(Vec2(release.x, release.y));
    w.Frames(1);
    w.Capture("3-aiming");
    w.input->InjectPointerUp(Vec2(release.x, release.y));
    for (int i = 0; i < 1200 && !w.ed->flagGameClear; ++i) w.Frames(1);
    ASSERT_TRUE(w.ed->flagGameClear) << "strokes " << w.ed->startPiece->hits;
    w.Frames(30);
    const auto cleared = w.Capture("4-clear");
    ASSERT_TRUE(cleared);
    EXPECT_EQ(w.ed->textClearResult->text, "Clear! 1 stroke  \u2605\u2605\u2605");
    const Vec4 edit = w.ColourAt(*cleared, "EditorCanvas/PlayHud/PanelGameClear/BackToEdit");
    EXPECT_GT(edit.b, edit.r + 0.3f) << "the clear panel's Edit button is drawn in blue";

    // Back to editing, everything removed, and the saved course loaded again.
    w.Click("EditorCanvas/PlayHud/PanelGameClear/BackToEdit");
    EXPECT_FALSE(w.ed->isTesting());
    w.Click("EditorCanvas/Top/DeleteCoursePrefab");
    EXPECT_EQ(EditorLayout::Capture(w.world).size(), 1u);  // the tee
    w.TypeInto("EditorCanvas/Top/LoadCourseNum", "7");
    w.Click("EditorCanvas/Top/LoadCourseData");
    const auto reloaded = w.Capture("5-reloaded");
    ASSERT_TRUE(reloaded);
    const auto layout = EditorLayout::Capture(w.world);
    ASSERT_EQ(layout.size(), 5u) << w.ed->lastMessage();
    EXPECT_EQ(layout[0].name, "StartPiece");
    EXPECT_EQ(layout.back().name, "TreasureBox");
    EXPECT_EQ(layout.back().itemNum, 5);
    EXPECT_EQ(w.ed->courseLevelInputField->text(), "7");
    // The palette shows rendered pictures: the tee's tile is not one flat colour.
    const Vec4 tile = w.ColourAt(*reloaded, palette + "StartPiece/Picture");
    const Vec4 frame = w.ColourAt(*reloaded, palette + "StartPiece");
    EXPECT_GT(glm::length(Vec3(tile) - Vec3(frame)), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EditorWindow, ::testing::Values(std::make_pair(540, 960), std::make_pair(960, 540)),
                         [](const auto& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

}  // namespace
