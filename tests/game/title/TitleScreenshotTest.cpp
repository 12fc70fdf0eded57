// End to end under Xvfb: a real window from "Base" to the title, then the level
// select, the ball collection, the settings, the help and the cannot-play dialog, on Mesa's software renderer,
// in English and in Japanese. Each picture is checked for content (many distinct
// colours, not one flat fill) and where its own parts are drawn: the Play button's
// green, the course buttons' cream and the locked covers' slate; in Japanese a label
// of each screen must be drawn in the glyphs of its text, not in boxes. Without
// KELVARIN_TEST_DISPLAY (scripts/test sets it) the test skips; with
// KELVARIN_KEEP_SCREENSHOTS the pictures are kept in that folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"
#include "game/shell/ConsentGate.h"
#include "game/title/TitleController.h"
#include "tests/app/GlyphInk.h"
#include "tests/game/play/AppWindowFixture.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec4;

struct Window : playtest::AppWindow {
    explicit Window(const char* lang = "en") : AppWindow(lang) {}
    bool Open() { return Start(); }
    game::Data& data() { return *game::AppManager::Instance(world)->Data; }
    // The pixel rectangle of a UI element, its top left counted from the bitmap's top row.
    glyphtest::Region RegionOf(const engine::Bitmap& b, const char* path) {
        engine::GameObject* go = world.Find(path);
        if (go == nullptr) {
            ADD_FAILURE() << "no " << path;
            return {};
        }
        const auto c = go->GetComponent<engine::RectTransform>()->GetScreenCorners();
        return {int(c[0].x), b.height - int(c[2].y), int(c[2].x - c[0].x), int(c[2].y - c[0].y)};
    }
};

// Distinct colours on a coarse 8-levels-per-channel scale over a grid of samples.
size_t DistinctColours(const engine::Bitmap& b) {
    std::set<int> seen;
    for (int y = 0; y < b.height; y += 7) {
        for (int x = 0; x < b.width; x += 7) {
            const Vec4 c = b.At(x, y);
            seen.insert(int(c.r * 7.99f) * 64 + int(c.g * 7.99f) * 8 + int(c.b * 7.99f));
        }
    }
    return seen.size();
}

bool Green(Vec4 c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.5f; }
bool Cream(Vec4 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.85f; }
bool Slate(Vec4 c) { return c.b > c.r + 0.05f && c.r < 0.6f && c.r > 0.15f; }
bool Gold(Vec4 c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }

bool StartWindowTest() {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) return false;
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

TEST(TitleWindow, TheTitleAndTheLevelSelectAreDrawn) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Window win;
    ASSERT_TRUE(win.Open());
    win.data().SetCourseScore(0, 2);
    win.data().SetCourseStarData(0, 3);
    win.data().SetCourseUnlock(1);
    ASSERT_TRUE(win.world.LoadSceneImmediate("Base"));
    win.Frames(90);
    game::TitleController* tc = win.world.FindObjectOfType<game::TitleController>();
    ASSERT_NE(tc, nullptr);

    const auto title = win.Capture("title.png");
    ASSERT_TRUE(title);
    EXPECT_GT(DistinctColours(*title), 40u);
    EXPECT_TRUE(Green(win.ColourAt(*title, "TitleUI/SafeArea/TitleDecoration/ButtonPlay", 0.1f, 0.5f)));

    tc->OnClickPlayButton();
    win.Frames(10);
    const auto select = win.Capture("level_select.png");
    ASSERT_TRUE(select);
    EXPECT_GT(DistinctColours(*select), 20u);
    const char* grid = "TitleUI/SafeArea/DialogLevelSelect/Card/ScrollView/Content";
    engine::GameObject* content = win.world.Find(grid);
    ASSERT_NE(content, nullptr);
    ASSERT_GE(content->transform().childCount(), 3);
    // Course 1 open (a cream card), course 3 locked (the slate cover); sampled beside the text.
    const auto corner = [&](int i) {
        const auto c =
            content->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>()->GetScreenCorners();
        const engine::Vec2 p = c[0] + (c[2] - c[0]) * engine::Vec2(0.1f, 0.6f);
        return select->At(int(p.x), select->height - 1 - int(p.y));
    };
    EXPECT_TRUE(Cream(corner(0)));
    EXPECT_TRUE(Slate(corner(2)));
}

TEST(TitleWindow, TheBallCollectionAndTheSettingsAreDrawn) {
    if (!StartWindowTest()) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    Window win;
    ASSERT_TRUE(win.Open());
    win.data().SetItemUnlock(2);
    win.data().SetBallSelectNum(2);
    ASSERT_TRUE(win.world.LoadSceneImmediate("Base"));
    win.Frames(90);
    game::TitleController* tc = win.world.FindObjectOfType<game::TitleController>();
    ASSERT_NE(tc, nullptr);

    tc->OnClickBallCollection();
    win.Frames(10);
    const auto balls = win.Capture("ball_collection.png");
    ASSERT_TRUE(balls);
    EXPECT_GT(DistinctColours(*balls), 30u);
    const char* grid = "TitleUI/SafeArea/DialogBallSelect/Card/ScrollView/Content";
    engine::GameObject* content = win.world.Find(grid);
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->transform().childCount(), 36);
    const auto at = [&](int i, float fx, float fy) {
        const auto c =
            content->transform().GetChild(i)->gameObject().GetComponent<engine::RectTransform>()->GetScreenCorners();
        const engine::Vec2 p = c[0] + (c[2] - c[0]) * engine::Vec2(fx, fy);
        return balls->At(int(p.x), balls->height - 1 - int(p.y));
    };
    // Ball 0 owned (cream card), ball 1 locked (slate cover), ball 2 chosen (gold frame at its edge).
    EXPECT_TRUE(Cream(at(0, 0.12f, 0.5f)));
    EXPECT_TRUE(Slate(at(1, 0.12f, 0.5f)));
    EXPECT_TRUE(Gold(at(2, 0.02f, 0.5f)));
    EXPECT_FALSE(Gold(at(0, 0.02f, 0.5f)));

    win.world.Find("TitleUI/SafeArea/DialogBallSelect/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
    tc->OnClickSettings();
    win.Frames(10);
    const auto settings = win.Capture("settings.png");
    ASSERT_TRUE(settings);
    EXPECT_GT(DistinctColours(*settings), 20u);
    EXPECT_TRUE(Green(win.ColourAt(*settings, "TitleUI/SafeArea/DialogSettings/Card/BGMSetting/ImageOn", 0.1f, 0.5f)));
    EXPECT_TRUE(
        Gold(win.ColourAt(*settings, "TitleUI/SafeArea/DialogSettings/Card/BGMSetting/Slider/Fill", 0.2f, 0.5f)));
}

bool NearColour(Vec4 c, Vec4 want) {
    return std::abs(c.r - want.r) < 0.2f && std::abs(c.g - want.g) < 0.2f && std::abs(c.b - want.b) < 0.2f;
}

// A consent slot where the regulation applies and ads are refused, so Play is refused.
class RefusingConsent : public game::ConsentGate {
public:
    bool IsGDPR() const override { return true; }
    bool CanShowAds() const override { return false; }
    bool CanRequestAds() const override { return true; }
    bool IsDisplayConsentButton() const override { return true; }
    void ShowForm() override {}
};

// The screens a player meets first, each with a label whose text depends on the
// language: the label's path, its English and Japanese text and its colour.
struct Screen {
    const char* name;
    std::function<void(Window&, game::TitleController&)> open;
    const char* label;
    const char* en;
    const char* ja;
    Vec4 ink;
};

const Screen kScreens[] = {
    {"title", [](Window&, game::TitleController&) {}, "TitleUI/SafeArea/TitleDecoration/ButtonPlay/Label", "PLAY",
     "プレイ", Vec4(1)},
    {"level_select", [](Window&, game::TitleController& tc) { tc.OnClickPlayButton(); },
     "TitleUI/SafeArea/DialogLevelSelect/Card/Header/Title", "SELECT COURSE", "コースを選ぶ",
     Vec4(1.00f, 0.80f, 0.22f, 1)},
    {"ball_collection",
     [](Window& win, game::TitleController& tc) {
         win.world.Find("TitleUI/SafeArea/DialogLevelSelect/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
         tc.OnClickBallCollection();
     },
     "TitleUI/SafeArea/DialogBallSelect/Card/Header/Title", "BALLS", "ボール", Vec4(1.00f, 0.80f, 0.22f, 1)},
    {"help",
     [](Window& win, game::TitleController& tc) {
         win.world.Find("TitleUI/SafeArea/DialogBallSelect/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
         tc.OnClickHelpButton();
     },
     "TitleUI/SafeArea/DialogHelp/Card/KeysHeader/Text", "KEYS", "キー操作", Vec4(1.00f, 0.80f, 0.22f, 1)},
    {"cannot_play",
     [](Window& win, game::TitleController& tc) {
         win.world.Find("TitleUI/SafeArea/DialogHelp/Card/ButtonClose")->GetComponent<engine::Button>()->Press();
         game::AppManager* app = game::AppManager::Instance(win.world);
         app->UmpMng = &app->gameObject().AddComponent<RefusingConsent>();
         app->ReclaimConsentCallback();
         tc.OnClickPlayButton();
     },
     "TitleUI/SafeArea/DialogCannotPlay/Card/ButtonNonPersonalInfo/Label", "About non-personalised ads",
     "パーソナライズされない広告について", Vec4(1)},
};

struct Shot {
    engine::Bitmap image;
    glyphtest::Region label;
    int sizePx = 0;
};

// One launch in `lang`: every screen in turn, with its picture and its label's place and size.
std::vector<Shot> ShootScreens(const char* lang) {
    std::vector<Shot> shots;
    Window win(lang);
    if (!win.Open()) {
        ADD_FAILURE() << "no window";
        return shots;
    }
    win.world.LoadSceneImmediate("Base");
    win.Frames(90);
    game::TitleController* tc = win.world.FindObjectOfType<game::TitleController>();
    if (tc == nullptr) {
        ADD_FAILURE() << "no title";
        return shots;
    }
    for (const Screen& s : kScreens) {
        s.open(win, *tc);
        win.Frames(20);  // past the dialogs' opening clips
        auto image = win.Capture((std::string(s.name) + "_" + lang + ".png").c_str());
        if (!image) {
            ADD_FAILURE() << "no capture of " << s.name;
            return shots;
        }
        const engine::Text* text = win.world.Find(s.label)->GetComponent<engine::Text>();
        shots.push_back({*image, win.RegionOf(*image, s.label), text->displayedFontSize()});
    }
    return shots;
}

TEST(TitleWindow, TheTitleTheListsAndTheHelpAreDrawnInEnglishAndInJapaneseGlyphs) {
    if (!StartWindowTest()) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const std::vector<Shot> en = ShootScreens("en");
    const std::vector<Shot> ja = ShootScreens("ja");
    ASSERT_EQ(en.size(), std::size(kScreens));
    ASSERT_EQ(ja.size(), std::size(kScreens));
    for (size_t i = 0; i < std::size(kScreens); ++i) {
        const Screen& s = kScreens[i];
        SCOPED_TRACE(s.name);
        EXPECT_GT(DistinctColours(en[i].image), 20u);
        EXPECT_GT(DistinctColours(ja[i].image), 20u);
        const auto isInk = [&s](Vec4 c) { return NearColour(c, s.ink); };
        // The label's place holds other pixels in the other language...
        EXPECT_GT(glyphtest::RegionDifference(en[i].image, ja[i].image, ja[i].label), 0.02f);
        // ...and in each language the letters of its own text, far better than boxes would.
        const glyphtest::GlyphScore jaScore =
            glyphtest::MatchGlyphs(ja[i].image, ja[i].label, s.ja, ja[i].sizePx, isInk);
        EXPECT_GT(jaScore.text, 0.6f) << "the Japanese label does not show its glyphs";
        EXPECT_GT(jaScore.text, jaScore.boxes + 0.15f) << "the Japanese label looks like boxes";
        const glyphtest::GlyphScore enScore =
            glyphtest::MatchGlyphs(en[i].image, en[i].label, s.en, en[i].sizePx, isInk);
        EXPECT_GT(enScore.text, 0.6f);
        std::printf("%s: ja %.2f (boxes %.2f), en %.2f (boxes %.2f)\n", s.name, jaScore.text, jaScore.boxes,
                    enScore.text, enScore.boxes);
    }
}

}  // namespace
