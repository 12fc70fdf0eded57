// Closing the game's window ends the run at once, asking nothing, and the player's
// store is written on the way out: the runner in this process on the test display,
// closed by the window system's quit event as a window manager's close button sends it.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/Runner.h"
#include "app/SaveCommands.h"
#include "game/player/Data.h"
#include "tests/engine/platform/TempDir.h"

namespace {

TEST(WindowClose, EndsTheRunAtOnceAndTheStoreKeepsWhatThePlayerChose) {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    testutil::TempDir tmp;
    app::RunnerOptions o;
    o.scene = "Game";
    o.level = 3;
    o.ball = 5;  // kept as the player's choice, in memory until the store is written
    o.frames = 1200;
    o.platform.dataDir = tmp.path() / "data";
    o.contentDir = KELVARIN_CONTENT_BUILD_DIR;

    // The close arrives as soon as the window exists; the frame loop takes it from the queue.
    std::atomic<bool> stop{false};
    std::thread closer([&stop] {
        while (!stop) {
            if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                if (SDL_PushEvent(&quit) == 1) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const int code = app::Run(o, "kelvarin");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    stop = true;
    closer.join();
    ASSERT_EQ(code, 0);
    EXPECT_LT(seconds, 10.0) << "the run went on to its frame limit instead of closing";

    std::ostringstream out, err;
    ASSERT_EQ(app::PrintSave(*o.platform.dataDir, out, err), 0) << err.str();
    const nlohmann::json save = nlohmann::json::parse(out.str());
    EXPECT_EQ(save["entries"][std::string(game::Data::KeyBallSelectNum)]["value"], 5) << out.str().substr(0, 300);
}

}  // namespace
