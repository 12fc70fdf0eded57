// A new player's first session, in process and headless, driven only by pointer
// clicks on what is on the screen: the first launch on an empty data folder, the
// level select, course 1 sunk with its stored solution, the new ball earned there,
// back to the title, the ball chosen, the music volume and the redo switch changed,
// the application's normal exit, and a second start on the same folder that finds
// everything as it was left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/boot/Boot.h"
#include "game/play/GameController.h"
#include "game/play/ShotBot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/DialogScript.h"
#include "game/title/BGMSettingButton.h"
#include "game/title/BallSelectButtoScript.h"
#include "game/title/LevelSelectButtonScript.h"
#include "game/title/RedoButtonSettingButton.h"
#include "game/title/SelectController.h"
#include "game/title/TitleController.h"

namespace {

namespace fs = std::filesystem;
using game::AppManager;
using game::GamePhase;

class DataFolder {
public:
    DataFolder() {
        std::string tmpl = (fs::temp_directory_path() / "kelvarin-walk-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    fs::path data() const { return path_ / "data"; }

private:
    fs::path path_;
};

boot::BootOptions On(const fs::path& dataDir) {
    boot::BootOptions o;
    o.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
    o.platform.dataDir = dataDir;
    o.platform.lang = "en";
    o.presentation.headless = true;
    return o;
}

std::vector<game::ShotBot::Shot> StoredSolution(int courseNumber) {
    char name[16];
    std::snprintf(name, sizeof name, "/%03d.txt", courseNumber);
    std::ifstream in(std::string(KELVARIN_SOLUTIONS_DIR) + name);
    std::string line, error;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (auto shots = game::ShotBot::ParseShots(line, error)) return *shots;
        break;
    }
    return {};
}

// One run of the application as the game binary starts it.
struct AppRun {
    boot::Game app;
    engine::World& world = app.world();
    engine::Input* input = nullptr;

    explicit AppRun(const fs::path& dataDir) : app(On(dataDir)) {
        EXPECT_TRUE(app.Start()) << app.error();
        input = world.GetSystem<engine::Input>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 1200) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }
    bool Settled() { return AppManager::Instance(world) != nullptr && !AppManager::Instance(world)->IsFading(); }
    game::Data& data() { return *AppManager::Instance(world)->Data; }
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
    game::GameController* game() { return world.FindObjectOfType<game::GameController>(); }

    bool Launch() {
        if (!world.LoadSceneImmediate("Base")) return false;
        if (!RunUntil([this] { return title() != nullptr && Settled(); })) return false;
        Frames(30);
        return true;
    }
    // A press and release at the centre of what the player sees of `go`, then time to react.
    void Click(const engine::GameObject* go, int frames = 30) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->activeInHierarchy()) << go->name();
        input->InjectClick(go->GetComponent<engine::RectTransform>()->ScreenCenter());
        Frames(frames);
    }
    void Click(const engine::Component* c, int frames = 30) {
        Click(c != nullptr ? &c->gameObject() : nullptr, frames);
    }
    // A click at a share `t` (0..1) along a horizontal control, such as a slider's track.
    void ClickAlong(const engine::GameObject& go, float t) {
        const auto corners = go.GetComponent<engine::RectTransform>()->GetScreenCorners();
        const engine::Vec2 left = (corners[0] + corners[3]) * 0.5f;
        const engine::Vec2 right = (corners[1] + corners[2]) * 0.5f;
        input->InjectClick(left + (right - left) * t);
        Frames(30);
    }
    engine::GameObject* TitleUi(const std::string& path) { return world.Find("TitleUI/SafeArea/" + path); }
    // The active object named `name` with an ancestor named `under`.
    engine::GameObject* FindUnder(const std::string& under, const std::string& name) {
        for (engine::GameObject* go : world.AllObjects()) {
            if (go->name() != name || !go->activeInHierarchy()) continue;
            for (const engine::Transform* t = go->transform().parent(); t != nullptr; t = t->parent()) {
                if (t->gameObject().name() == under) return go;
            }
        }
        return nullptr;
    }
    // The application's normal end: the window's close asks the World to quit, and the
    // loop's end tells the components and flushes the store.
    void Quit() {
        world.Quit();
        Frames(1);
        EXPECT_TRUE(app.Shutdown());
    }
};

int StarsShown(const game::LevelSelectButtonScript& b) {
    int n = 0;
    for (const engine::Image* s : b.imageStars) n += s->gameObject().activeInHierarchy() ? 1 : 0;
    return n;
}

TEST(NewPlayerWalkthrough, EverythingANewPlayerDidInTheFirstSessionIsThereAtTheNextStart) {
    const std::vector<game::ShotBot::Shot> solution = StoredSolution(1);
    ASSERT_FALSE(solution.empty()) << "no stored solution of course 1";
    DataFolder folder;
    const int kBall = 1;  // the "10 Stars" ball
    float volume = 0;
    {
        AppRun run(folder.data());
        ASSERT_TRUE(run.Launch());
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
        ASSERT_EQ(run.data().GetStarCountAll(), 0) << "the data folder is not fresh";
        EXPECT_EQ(run.data().ballSelectNum(), 0);
        EXPECT_FLOAT_EQ(run.data().bgmVol(), 0.4f);
        EXPECT_EQ(run.data().redoOff(), 0);
        // Seven stars from three earlier courses, so that course 1's three reach the ten
        // that win ball 1 at its results.
        for (int c = 1; c <= 3; ++c) {
            run.data().SetCourseUnlock(c);
            run.data().SetCourseScore(c, 2);
            run.data().SetCourseStarData(c, c == 3 ? 1 : 3);
        }

        run.Click(run.TitleUi("TitleDecoration/ButtonPlay"));
        ASSERT_EQ(AppManager::currentGamePhase(run.world), GamePhase::LevelSelect);
        game::SelectController& select = *run.title()->selectController;
        ASSERT_EQ(select.buttons().size(), 100u);
        run.Click(select.buttons()[0]->buttonLevel);
        ASSERT_TRUE(run.RunUntil([&] { return run.game() != nullptr && run.Settled(); }));
        EXPECT_EQ(run.game()->levelNum, 0);

        auto& bot = run.world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = solution;
        ASSERT_TRUE(run.RunUntil([&] { return bot.finished(); }, 6000));
        ASSERT_TRUE(run.game()->flagGameClear);
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::GameClear);
        EXPECT_EQ(run.game()->hitsResult, static_cast<int>(solution.size()));

        // The new ball's dialog comes up over the results; its OK, then the results' exit.
        ASSERT_TRUE(run.RunUntil([&] { return run.FindUnder("DialogItemGet", "ButtonOK") != nullptr; }, 600));
        run.Frames(60);
        run.Click(run.FindUnder("DialogItemGet", "ButtonOK"), 90);
        EXPECT_TRUE(run.data().CheckBallUnlock(kBall));
        ASSERT_TRUE(run.RunUntil([&] { return run.game()->canvGpClearButtons->interactable; }, 600));
        run.Click(run.FindUnder("ClearButtons", "ButtonExit"), 1);
        ASSERT_TRUE(run.RunUntil([&] { return run.title() != nullptr && run.Settled(); }));
        run.Frames(30);
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);

        game::TitleController& tc = *run.title();
        run.Click(run.TitleUi("TitleDecoration/BallCollection"));
        ASSERT_TRUE(tc.dialogBallSelect->gameObject().activeInHierarchy());
        ASSERT_EQ(tc.bsbsList().size(), 36u);
        run.Click(tc.bsbsList()[kBall]->buttonBallSelect);
        EXPECT_EQ(run.data().ballSelectNum(), kBall);
        EXPECT_FALSE(tc.dialogBallSelect->gameObject().activeInHierarchy());

        run.Click(run.TitleUi("TitleDecoration/ButtonSettings"));
        engine::GameObject* slider = run.TitleUi("DialogSettings/Card/BGMSetting/Slider");
        ASSERT_NE(slider, nullptr);
        run.ClickAlong(*slider, 0.8f);
        volume = run.data().bgmVol();
        EXPECT_GT(volume, 0.6f);
        EXPECT_EQ(volume, slider->GetComponent<engine::Slider>()->value());
        run.Click(run.TitleUi("DialogSettings/Card/RedoButtonSetting/Switch"));
        EXPECT_EQ(run.data().redoOff(), 1);
        run.Click(run.TitleUi("DialogSettings/Card/ButtonClose"));
        EXPECT_EQ(AppManager::currentGamePhase(run.world), GamePhase::Title);
        run.Quit();
    }

    AppRun again(folder.data());
    ASSERT_TRUE(again.Launch());
    game::Data& d = again.data();
    EXPECT_EQ(d.GetCourseScore(0), static_cast<int>(solution.size()));
    EXPECT_EQ(d.GetCouseStarData(0), 3);
    EXPECT_TRUE(d.CheckCourseUnlock(1));
    EXPECT_EQ(d.ballSelectNum(), kBall);
    EXPECT_EQ(d.bgmVol(), volume);
    EXPECT_EQ(d.redoOff(), 1);

    // And the screens show it: the chosen ball's frame, the volume, the switch, the course.
    game::TitleController& tc = *again.title();
    for (int n = 0; n < 36; ++n) {
        EXPECT_EQ(tc.bsbsList()[size_t(n)]->imageSelect->gameObject().activeSelf(), n == kBall) << "ball " << n;
    }
    again.Click(again.TitleUi("TitleDecoration/ButtonSettings"));
    EXPECT_EQ(again.TitleUi("DialogSettings/Card/BGMSetting/Slider")->GetComponent<engine::Slider>()->value(), volume);
    const auto* redo =
        again.TitleUi("DialogSettings/Card/RedoButtonSetting")->GetComponent<game::RedoButtonSettingButton>();
    EXPECT_FALSE(redo->imageOn->gameObject().activeSelf());
    EXPECT_TRUE(redo->imageOff->gameObject().activeSelf());
    again.Click(again.TitleUi("DialogSettings/Card/ButtonClose"));
    again.Click(again.TitleUi("TitleDecoration/ButtonPlay"));
    const game::LevelSelectButtonScript& first = *tc.selectController->buttons()[0];
    EXPECT_EQ(first.textHitNum->text, std::to_string(solution.size()));
    EXPECT_TRUE(first.textHitNum->gameObject().activeInHierarchy());
    EXPECT_EQ(StarsShown(first), 3);
}

}  // namespace
