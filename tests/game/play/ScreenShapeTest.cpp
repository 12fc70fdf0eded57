// The Title and Game scenes on screens of other shapes than 9:16, headless through the
// game's own start-up: the cameras widen on tall screens, dimming backdrops reach past
// the safe area, parked pieces stay off wide screens, and ticket counts fit their badges.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiMeshBuilder.h"
#include "game/shell/TicketButton.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

using engine::Vec2;

// A start-up of the game on a screen of this size, with these safe-area insets (L, T, R, B).
struct ShapedRun {
    playtest::TempDir dir;
    boot::Game app;
    engine::World& world = app.world();

    ShapedRun(int w, int h, std::optional<std::array<int, 4>> insets = std::nullopt) : app(Options(w, h, insets)) {
        EXPECT_TRUE(app.Start()) << app.error();
    }
    boot::BootOptions Options(int w, int h, std::optional<std::array<int, 4>> insets) {
        boot::BootOptions o = playtest::HeadlessIn(dir.path() / "data");
        o.platform.screenWidth = w;
        o.platform.screenHeight = h;
        o.platform.safeArea = insets;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    void Load(const char* scene) {
        ASSERT_TRUE(world.LoadSceneImmediate(scene));
        Frames(3);
    }
    void Play(int levelIndex) {
        game::AppManager::currentSelectLevel(world) = levelIndex;
        Load("Game");
        Frames(10);
    }
    // The object at this path from a root, active or not; a failed test when there is none.
    engine::GameObject& Get(const std::string& path) {
        for (engine::GameObject* go : world.AllObjects()) {
            std::string at = go->name();
            for (engine::Transform* t = go->transform().parent(); t != nullptr; t = t->parent())
                at = t->gameObject().name() + "/" + at;
            if (at == path) return *go;
        }
        ADD_FAILURE() << "no " << path;
        return world.CreateGameObject("Missing");
    }
};

// Screen rectangle of an element as [x0, y0, x1, y1], pixels.
std::array<float, 4> ScreenBox(const engine::GameObject& go) {
    const auto c = go.GetComponent<engine::RectTransform>()->GetScreenCorners();
    std::array<float, 4> b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (Vec2 p : c) b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    return b;
}

bool Overlap(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
}

float FieldOfView(engine::GameObject& go) { return go.GetComponent<engine::Camera>()->fieldOfView; }

// The horizontal half-angle a camera shows, in degrees, on a w x h screen.
float HalfWidthAngle(float fovDegrees, float w, float h) {
    const float t = std::tan(glm::radians(fovDegrees) * 0.5f) * w / h;
    return glm::degrees(std::atan(t));
}

// On a tall screen every course camera shows at least as much of the course's width as on
// 9:16; a 9:16 and a wide screen keep the designed view.
TEST(ScreenShape, CamerasOfTitleAndGameWidenOnTallScreens) {
    struct Shape {
        int w, h;
        bool tall;
    };
    float designed[3] = {0, 0, 0};  // title course camera, game course camera, ball camera
    for (Shape s : {Shape{540, 960, false}, Shape{540, 1170, true}, Shape{960, 540, false}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        ShapedRun run(s.w, s.h);
        run.Load("Title");
        std::vector<float> fov{FieldOfView(run.Get("CourseCamera"))};
        run.Play(0);
        engine::GameObject* rigCam = run.world.FindWithTag("cam");
        ASSERT_NE(rigCam, nullptr);
        fov.push_back(FieldOfView(run.Get("CourseCamera")));
        fov.push_back(FieldOfView(*rigCam));
        for (size_t i = 0; i < fov.size(); ++i) {
            if (s.w == 540 && s.h == 960) {
                designed[i] = fov[i];
            } else if (s.tall) {
                EXPECT_GT(fov[i], designed[i] + 5) << "camera " << i;
                EXPECT_GE(HalfWidthAngle(fov[i], float(s.w), float(s.h)) + 0.5f, HalfWidthAngle(designed[i], 540, 960))
                    << "camera " << i;
            } else {
                EXPECT_FLOAT_EQ(fov[i], designed[i]) << "camera " << i;
            }
        }
    }
}

// Each title dialog's backdrop covers the whole screen, notch and home-bar strips too.
TEST(ScreenShape, DialogBackdropsCoverTheWholeScreenPastTheSafeArea) {
    ShapedRun run(540, 1170, std::array<int, 4>{0, 45, 0, 30});
    run.Load("Title");
    for (const char* name : {"DialogLevelSelect", "DialogBallSelect", "DialogSettings", "DialogHelp",
                             "DialogLeaderBoard", "DialogCannotPlay"}) {
        SCOPED_TRACE(name);
        engine::GameObject& dialog = run.Get(std::string("TitleUI/SafeArea/") + name);
        // The leaderboard puts itself away when no title opened it.
        if (auto* board = dialog.GetComponent<game::LeaderBoardDialog>())
            board->titleCtrl = run.world.FindObjectOfType<game::TitleController>();
        dialog.SetActive(true);
        run.Frames(2);
        const auto box = ScreenBox(dialog);
        EXPECT_NEAR(box[0], 0, 0.5f);
        EXPECT_NEAR(box[1], 0, 0.5f);
        EXPECT_NEAR(box[2], 540, 0.5f);
        EXPECT_NEAR(box[3], 1170, 0.5f);
        dialog.SetActive(false);
    }
    // The rest of the title keeps to the safe area.
    const auto safe = ScreenBox(run.Get("TitleUI/SafeArea"));
    EXPECT_NEAR(safe[1], 30, 0.5f);
    EXPECT_NEAR(safe[3], 1170 - 45, 0.5f);
}

// Before a best score is beaten, the "NEW BEST!" badge waits wholly beside the screen,
// and the level badge keeps clear of the thresholds, on every shape of screen.
TEST(ScreenShape, ParkedBestBadgeIsOffScreenAndLevelBadgeClearsThresholds) {
    for (std::array<int, 2> s : {std::array<int, 2>{540, 960}, {700, 960}, {960, 540}, {1280, 540}, {540, 1170}}) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        ShapedRun run(s[0], s[1]);
        run.Play(0);
        engine::GameObject& clear = run.Get("HUD/PanelGameClear");
        clear.SetActive(true);
        run.Frames(1);
        const auto badge = ScreenBox(run.Get("HUD/PanelGameClear/BestMark"));
        EXPECT_TRUE(badge[0] >= float(s[0]) || badge[2] <= 0 || badge[1] >= float(s[1]) || badge[3] <= 0)
            << "badge at " << badge[0] << ".." << badge[2];
        const auto thresholds = ScreenBox(run.Get("HUD/SafeArea/Thresholds"));
        EXPECT_FALSE(Overlap(ScreenBox(run.Get("HUD/SafeArea/LevelBadge")), thresholds));
        EXPECT_FALSE(Overlap(ScreenBox(run.Get("HUD/PanelGameClear/LevelResult")), thresholds));
        // The clear panel's ticket badge waits beside the screen the same way.
        const auto tickets = ScreenBox(run.Get("HUD/PanelGameClear/TicketsPanelOnClear"));
        EXPECT_GE(tickets[0], float(s[0])) << "tickets at " << tickets[0];
    }
}

// A count's drawn text as [x0, y0, x1, y1] on the screen: the text's box, narrowed to the
// laid-out width from the side it is aligned to. A headless run builds no draw list, so
// the text is laid out here as a frame's drawing would.
std::array<float, 4> DrawnText(engine::Text& text) {
    auto& rt = *text.gameObject().GetComponent<engine::RectTransform>();
    engine::UiDrawList list;
    engine::UiMeshBuilder b(list, rt.localToScreen(), 1, std::nullopt);
    text.Populate(b, rt);
    auto box = ScreenBox(text.gameObject());
    box[0] = box[2] - text.preferredSize().x * rt.pixelsPerUnit();  // the counts are aligned right
    return box;
}

// Every ticket counter shows counts up to 9,999,999 beside its icon, inside its badge.
TEST(ScreenShape, TicketCountsUpToSevenDigitsFitTheirBadges) {
    ShapedRun run(540, 960);
    run.Load("Title");
    auto& data = *game::AppManager::Instance(run.world)->Data;
    data.AddSwingRetryTicket(9999999 - data.ticketCount());
    auto check = [&](const char* scene) {
        // Every counter, shown: some wait in closed dialogs and panels.
        std::vector<game::TicketButton*> counters;
        for (engine::GameObject* go : run.world.AllObjects()) {
            if (auto* c = go->GetComponent<game::TicketButton>()) counters.push_back(c);
        }
        ASSERT_FALSE(counters.empty()) << scene;
        for (game::TicketButton* c : counters) {
            for (engine::Transform* t = &c->transform(); t != nullptr; t = t->parent()) t->gameObject().SetActive(true);
            c->DrawTickets();
        }
        // Laid out while shown: a headless frame lays out only when something reads the
        // rectangles, and by the end of the frame the game has closed some of the panels again.
        run.world.GetSystem<engine::UISystem>()->UpdateLayout();
        run.Frames(1);
        for (game::TicketButton* c : counters) {
            SCOPED_TRACE(std::string(scene) + " " + c->gameObject().name());
            ASSERT_EQ(c->textTicket->text, "9,999,999");
            const auto text = DrawnText(*c->textTicket);
            const auto icon = ScreenBox(c->gameObject().transform().Find("ImageTicket")->gameObject());
            const auto badge = ScreenBox(c->gameObject());
            EXPECT_GE(text[0], icon[2]) << "over the icon at size " << c->textTicket->displayedFontSize();
            EXPECT_LE(text[2], badge[2]);
            EXPECT_GE(c->textTicket->displayedFontSize(), 8) << "still readable";
        }
    };
    check("Title");
    auto& title = *run.Get("TitleUI/SafeArea/TitleDecoration/Tickets").GetComponent<game::TicketButton>();
    EXPECT_FALSE(Overlap(DrawnText(*title.textTicket),
                         ScreenBox(run.Get("TitleUI/SafeArea/TitleDecoration/RewardTicketButton"))))
        << "onto the reward button";
    run.Play(0);
    check("Game");
}

}  // namespace
