// End to end under Xvfb: a course cleared in a real window, the clear panel's Share
// pressed, and the share sheet drawn over it with the captured upper half of the
// screen, the message and the link, in English and in Japanese. Without
// KELVARIN_TEST_DISPLAY (scripts/test sets it) the test skips; with
// KELVARIN_KEEP_SCREENSHOTS the pictures are kept in that folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/play/GameController.h"
#include "game/play/ShotBot.h"
#include "game/shell/AppManager.h"
#include "game/shell/ShareSheet.h"
#include "tests/game/play/AppWindowFixture.h"
#include "tests/game/play/GameSceneFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec4;

constexpr const char* kSheet = "ShareSheetCanvas/ShareSheet";

struct SheetWindow : playtest::AppWindow {
    using AppWindow::AppWindow;
    bool Open() {
        // Nothing of the test may reach the desktop's browser or clipboard.
        platform.RecordDesktopCalls();
        if (!Start()) return false;
        game::AppManager::Instance(world)->SetPicturesFolder(dir.path() / "Pictures");
        game::AppManager::Instance(world)->Data->SetCourseScore(0, 2);
        return true;
    }
};

TEST(ShareSheetWindow, TheSheetShowsTheClearPictureOverThePanelInBothLanguages) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const auto shot = playtest::HoleInOneShot(1);
    ASSERT_TRUE(shot);
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        SheetWindow win(lang);
        ASSERT_TRUE(win.Open());
        game::AppManager::currentSelectLevel(win.world) = 1;
        win.world.LoadSceneImmediate("Game");
        win.Frames(20);
        auto& bot = win.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = {*shot};
        bot.keepRunningUntilFrame = 1 << 30;
        for (int i = 0; i < 1500 && !bot.finished(); ++i) win.Frames(1);
        win.world.Destroy(bot.gameObject());
        win.Frames(240);
        auto& gc = *win.world.FindObjectOfType<game::GameController>();
        ASSERT_TRUE(gc.flagGameClear);
        ASSERT_TRUE(win.input->InjectClickOn("HUD/PanelGameClear/ClearButtons/ButtonShare"));
        win.Frames(40);
        ASSERT_NE(win.world.Find(kSheet), nullptr) << "the share opened its sheet";
        ASSERT_TRUE(win.input->InjectClickOn(std::string(kSheet) + "/ButtonSaveCopy"));
        win.Frames(2);
        const auto sheet = win.Capture(std::string("share_sheet_") + lang + ".png");
        ASSERT_TRUE(sheet);

        const Vec4 card = win.ColourAt(*sheet, kSheet, 0.03f, 0.5f);
        EXPECT_GT(card.r, 0.9f) << "the cream card";
        // The picture is the clear screen's upper half: not one flat colour.
        Vec4 lo(1), hi(0);
        for (float f = 0.1f; f < 0.95f; f += 0.1f) {
            const Vec4 c = win.ColourAt(*sheet, std::string(kSheet) + "/PictureBox/Picture", f, 1 - f);
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        const Vec4 spread = hi - lo;
        EXPECT_GT(std::max({spread.r, spread.g, spread.b}), 0.2f) << "the picture shows something";
        const auto* status = win.world.Find(std::string(kSheet) + "/Status")->GetComponent<engine::Text>();
        EXPECT_NE(status->text.find((win.dir.path() / "Pictures").string()), std::string::npos) << status->text;
        EXPECT_EQ(status->missingGlyphs(), 0);
        EXPECT_EQ(win.world.Find(std::string(kSheet) + "/Title")->GetComponent<engine::Text>()->text,
                  std::string(lang) == "ja" ? "シェア" : "Share");
    }
}

}  // namespace
