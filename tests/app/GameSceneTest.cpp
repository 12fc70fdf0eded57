// The game binary's play interface end to end: --shots with --print-result on temporary
// data folders (one JSON line, the same every run, progress saved), a damaged course
// table (exit 1 with the message), and under Xvfb the ball view, the course view and
// the clear panel as a player sees them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/SaveCommands.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderSystem.h"
#include "game/boot/Boot.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/shell/AppServices.h"

namespace {

namespace fs = std::filesystem;

// exitCode is -1 when the shell command did not exit normally.
struct GameResult {
    int exitCode;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct GameBinary : ::testing::Test {
    // The process id and the test name keep test processes running at the same time out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() / ("kelvarin_game_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary to its end and returns what it printed. Calls with the same dataName share
    // one data folder, so saved progress carries over between them; a new name starts fresh. args
    // goes to the shell as it is, so a caller must quote shots itself: an unquoted ';' would end
    // the command. Both output files are overwritten by the next call, which is why they are read
    // here.
    GameResult Game(const std::string& args, const std::string& dataName = "data") {
        const fs::path out = dir / "out.txt", err = dir / "err.txt";
        const std::string cmd = "'" KELVARIN_BINARY "' --headless --scene Game --data-dir '" +
                                (dir / dataName).string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }
};

// Course 2 in one stroke, found the way a player would: stronger until it drops.
std::string SinkingShot(GameBinary& t) {
    // Tries whole strengths from weak to strong and returns the first that clears the course, for
    // example "0:9", or an empty string when none does. Each probe has its own data folder, so no
    // attempt starts from another's progress.
    for (int p = 8; p <= 17; ++p) {
        const GameResult r =
            t.Game("--level 2 --shots '0:" + std::to_string(p) + "' --print-result", "probe" + std::to_string(p));
        if (r.exitCode == 0 && nlohmann::json::parse(r.out, nullptr, false).value("phase", "") == "GameClear") {
            return "0:" + std::to_string(p);
        }
    }
    return "";
}

TEST_F(GameBinary, ShotsGiveOneJsonLineTheSameEveryRunAndTheProgressIsKept) {
    const std::string sink = SinkingShot(*this);
    ASSERT_FALSE(sink.empty()) << "no strength sinks course 2";
    // With a sinking shot of "0:9" this is '0:0.3;0:9': a light tap, then the stroke that drops
    // the ball, hence the two hits expected below.
    const std::string shots = "'0:0.3;" + sink.substr(0) + "'";
    // The runs use separate folders because the second would otherwise start from the progress the
    // first one saved.
    const GameResult a = Game("--level 2 --shots " + shots + " --print-result", "a");
    const GameResult b = Game("--level 2 --shots " + shots + " --print-result", "b");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    ASSERT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 1) << a.out;
    // The ordered variant keeps the keys as printed; plain json would sort them and hide a change
    // of order.
    const auto j = nlohmann::ordered_json::parse(a.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "phase", "hits", "hitsResult", "stars", "frames"}));
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["phase"], "GameClear");
    EXPECT_EQ(j["hits"], 2);
    EXPECT_EQ(j["hitsResult"], 2);
    EXPECT_EQ(j["stars"], 2);

    // The clear was saved: the next course is open and the best strokes are 2.
    const std::string save = "'" KELVARIN_BINARY "' --data-dir '" + (dir / "a").string() + "' --print-save >'" +
                             (dir / "save.json").string() + "'";
    ASSERT_EQ(std::system(save.c_str()), 0);
    const std::string text = Slurp(dir / "save.json");
    EXPECT_NE(text.find(std::string(game::Data::KeyCourseScoreData)), std::string::npos);
    // The middle entry is course 2 with its two strokes, between two courses without a result.
    EXPECT_NE(text.find("0,2,0"), std::string::npos) << "course 2's best strokes: " << text.substr(0, 400);
}

TEST_F(GameBinary, BallRestingAfterTheLastShotEndsInPlayAndBadShotsAreRefused) {
    // One weak stroke leaves the ball short of the hole, and running out of shots is still a
    // normal exit with code 0.
    const GameResult r = Game("--level 3 --shots '0:0.3' --print-result");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["phase"], "GamePlay");
    EXPECT_EQ(j["hits"], 1);
    // In turn: a strength above the range, an angle that is no number, a missing strength and a
    // negative one. Refusal exits with 2, apart from the 1 used for damaged course data.
    for (const char* bad : {"'0:18'", "'x:1'", "'0'", "'0:-1'"}) {
        const GameResult e = Game(std::string("--level 3 --shots ") + bad);
        EXPECT_EQ(e.exitCode, 2) << bad << ": " << e.err;
        EXPECT_NE(e.err.find("--shots"), std::string::npos) << e.err;
    }
}

TEST_F(GameBinary, DamagedCourseTableExitsOneWithTheMessage) {
    const fs::path content = dir / "content";
    fs::create_directories(content);
    const fs::path built = KELVARIN_CONTENT_BUILD_DIR;
    // The other content folders are linked from the real build, so the course table is the only
    // damaged part.
    for (const char* sub : {"prefabs", "meshes", "textures", "sound", "settings"}) {
        if (fs::exists(built / sub)) fs::create_directory_symlink(built / sub, content / sub);
    }
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the game starts.
    std::ofstream(content / "course110.bin") << "truncated";
    const GameResult r = Game("--content-dir '" + content.string() + "' --level 5 --print-result");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("The course data is damaged."), std::string::npos) << r.err;
    // The same damage must be reported in the language chosen by --lang, also without
    // --print-result.
    const GameResult ja = Game("--content-dir '" + content.string() + "' --lang ja --level 5");
    EXPECT_EQ(ja.exitCode, 1);
    EXPECT_NE(ja.err.find("コースデータが壊れています。"), std::string::npos) << ja.err;
}

// ---- under Xvfb ------------------------------------------------------------------

int DistinctColours(const engine::Bitmap& b) {
    // Looks at every fourth pixel both ways and keeps five bits per channel, so 0.5 becomes 15 and
    // faint shading differences fall together. A blank or nearly plain picture therefore gives a
    // low count.
    std::set<uint32_t> colours;
    for (int y = 0; y < b.height; y += 4) {
        for (int x = 0; x < b.width; x += 4) {
            const engine::Vec4 c = b.At(x, y);
            colours.insert((uint32_t(c.r * 31) << 10) | (uint32_t(c.g * 31) << 5) | uint32_t(c.b * 31));
        }
    }
    return int(colours.size());
}

// Mean absolute difference per channel, 0..1.
double Difference(const engine::Bitmap& a, const engine::Bitmap& b) {
    // Samples every second pixel both ways and leaves alpha out. The bounds come from a, so b must
    // be at least as large. Pure red against black differs by 1 in one of three channels, which
    // gives 0.333.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height; y += 2) {
        for (int x = 0; x < a.width; x += 2) {
            const engine::Vec4 d = glm::abs(a.At(x, y) - b.At(x, y));
            sum += d.r + d.g + d.b;
            n += 3;
        }
    }
    return sum / n;
}

TEST_F(GameBinary, WindowShowsBallViewCourseViewAndClearPanel) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    const std::string sink = SinkingShot(*this);
    ASSERT_FALSE(sink.empty()) << "no strength sinks course 2";
    // Drops the leading "0:", so "0:9" gives 9.
    const float power = std::stof(sink.substr(2));
    // The display, software rendering and dummy audio must be set before the app starts, because
    // the libraries read these variables while initializing.
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        boot::BootOptions bo;
        bo.contentRoot = KELVARIN_CONTENT_BUILD_DIR;
        bo.platform.dataDir = dir / "data";
        bo.platform.lang = "en";
        boot::Game app(std::move(bo));
        ASSERT_TRUE(app.Start()) << app.error();
        engine::World& world = app.world();
        game::AppManager::Instance(world)->Data->SetCourseScore(0, 2);
        // Counted from zero, so 1 is course 2, the one the strength was found on. It is set before
        // the scene loads so that the scene opens that course.
        game::AppManager::currentSelectLevel(world) = 1;
        ASSERT_TRUE(world.LoadSceneImmediate("Game"));
        auto* render = world.GetSystem<engine::RenderSystem>();
        auto* input = world.GetSystem<engine::Input>();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) app.Frame();
        };
        auto capture = [&](const char* name) {
            std::optional<engine::Bitmap> shot;
            // The picture is taken inside the frame through the callback; the result stays empty
            // if no capture was made.
            app.Frame(1.0 / 60.0, [&] { shot = render->CaptureScreen(); });
            if (shot) engine::WriteFileBytes(dir / name, engine::EncodePng(*shot));
            return shot;
        };
        frames(30);
        const auto ballView = capture("ball_view.png");
        ASSERT_TRUE(input->InjectClickOn("HUD/SafeArea/PanelCameraSwitch/ButtonCameraSwitch"));
        frames(30);
        const auto courseView = capture("course_view.png");
        // The same button switches back, so the shot is played from the ball view again.
        ASSERT_TRUE(input->InjectClickOn("HUD/SafeArea/PanelCameraSwitch/ButtonCameraSwitch"));
        frames(5);
        auto& bot = world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        bot.shots = {{0, power}};
        // Over a billion, while this test runs fewer than 2000 frames.
        bot.keepRunningUntilFrame = 1 << 30;
        // Stops as soon as the bot is done, or after 1500 frames; in both cases the next check
        // demands that the course was really cleared.
        for (int i = 0; i < 1500 && !bot.finished(); ++i) frames(1);
        ASSERT_TRUE(world.FindObjectOfType<game::GameController>()->flagGameClear);
        // Gives the clear panel time to appear before it is captured.
        frames(200);
        const auto clearPanel = capture("clear_panel.png");
        // The captures are dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(ballView && courseView && clearPanel);
        for (const auto* b : {&*ballView, &*courseView, &*clearPanel}) {
            EXPECT_EQ(b->width, 540);
            EXPECT_EQ(b->height, 960);
            EXPECT_GT(DistinctColours(*b), 150);
        }
        // A mean of 0.04 is about 10 of 255 levels per channel. All three pairs are compared, so
        // no two views may show nearly the same picture.
        EXPECT_GT(Difference(*ballView, *courseView), 0.04);
        EXPECT_GT(Difference(*ballView, *clearPanel), 0.04);
        EXPECT_GT(Difference(*courseView, *clearPanel), 0.04);
    }
    // Copies the pictures out before TearDown deletes the folder. The target folder must already
    // exist, since copy_file does not create it.
    if (const char* keep = std::getenv("KELVARIN_KEEP_SCREENSHOTS")) {
        for (const char* name : {"ball_view.png", "course_view.png", "clear_panel.png"}) {
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace
