// A long session as a player has it: from the launch, 20 times over, the title, its level
// select, the next course (tapped through its button, so it must have been unlocked by the
// clear before), a play with the course's stored solution (content/solutions), a stay on the
// result until the course has taken 30 s, and the exit back to the title: 20 courses and
// ten minutes of game time. After each return to the title the process's resident memory,
// the heap in use and the live objects are read, so growth from one course to the next
// shows. Every frame is drawn and advances 1/60 s of game time, unthrottled.
// In a window under Xvfb when DISPLAY is set (Mesa's software renderer), else headless.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/play/GameController.h"
#include "game/play/PlaySession.h"
#include "game/play/ShotBot.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/title/LevelSelectButtonScript.h"
#include "game/title/SelectController.h"
#include "game/title/TitleController.h"

namespace {

constexpr int kCourses = 20;
constexpr double kSecondsPerCourse = 30;

// Resident and peak resident memory of this process, in MB, from /proc/self/status.
std::pair<double, double> ResidentMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    double rss = 0, hwm = 0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) rss = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::stod(line.substr(6)) / 1024;
    }
    return {rss, hwm};
}

double HeapInUseMB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// The one shot line of a stored solution, or empty when the course has none.
std::string SolutionShots(int course) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", course);
    std::ifstream in(std::string(KELVARIN_SOLUTIONS_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        line.erase(line.find_last_not_of(" \t\r") + 1);
        return line.substr(first);
    }
    return {};
}

struct Sample {
    int course = 0;
    double rssMB = 0, heapMB = 0;
    size_t objects = 0;
    int stars = 0;
};

struct Session : bench::BenchApp {
    explicit Session(bool headless) : BenchApp(headless, "kelvarin_bench_session_") {
        if (!presentation) return;
    }
    game::AppManager& app() { return *game::AppManager::Instance(world); }
    // The window's events are handled as usual, but the frame lasts 1/60 s of game time
    // whatever the wall clock says, so the session is the same on a busy machine.
    void Frame() {
        presentation->BeginFrame(1.0 / 60);
        world.Tick(1.0 / 60);
        presentation->EndFrame(frame++);
    }
    // Runs frames until `done` or `limit` frames have passed; false on the limit.
    bool Until(const std::function<bool()>& done, int limit = 60 * 120) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    bool AtRest() { return !app().IsFading(); }
    // Title → level select → course `course` (1-based) → its solution → result → title.
    bool PlayOne(int course, std::string& error) {
        auto* title = world.FindObjectOfType<game::TitleController>();
        if (title == nullptr || !Until([&] { return AtRest(); })) return error = "no title", false;
        Frames(60);
        title->OnClickPlayButton();
        Frames(30);
        auto* select = world.FindObjectOfType<game::SelectController>();
        if (select == nullptr || static_cast<int>(select->buttons().size()) < course)
            return error = "no level select", false;
        engine::Button* b = select->buttons()[static_cast<size_t>(course - 1)]->buttonLevel;
        if (b == nullptr || !b->interactable) return error = "course " + std::to_string(course) + " is locked", false;
        const double start = world.time().time();
        b->Press();
        if (!Until([&] { return world.FindObjectOfType<game::GameController>() != nullptr && AtRest(); }))
            return error = "course " + std::to_string(course) + " never started", false;
        auto& bot = world.CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
        std::string parseError;
        bot.shots =
            game::ShotBot::ParseShots(SolutionShots(course), parseError).value_or(std::vector<game::ShotBot::Shot>{});
        bot.keepRunningUntilFrame = INT64_MAX;                  // the session goes on after the play
        bot.frameLimit = world.time().frameCount() + 60 * 600;  // counts the frames of the whole run
        if (bot.shots.empty()) return error = "no stored solution for course " + std::to_string(course), false;
        if (!Until([&] { return bot.finished(); }, 60 * 600)) return error = "the play never ended", false;
        auto* gc = world.FindObjectOfType<game::GameController>();
        if (gc == nullptr || !gc->flagGameClear)
            return error = "course " + std::to_string(course) + " not cleared: " + game::ShotBot::ResultJson(world),
                   false;
        Until([&] { return world.time().time() - start >= kSecondsPerCourse; }, 60 * 600);
        gc->OnClickExit(true);
        if (!Until([&] { return world.FindObjectOfType<game::TitleController>() != nullptr && AtRest(); }))
            return error = "no way back to the title", false;
        return true;
    }
};

void RunSession(benchmark::State& state, bool headless) {
    if (!headless) {
        if (!std::getenv("DISPLAY")) {
            state.SkipWithError("no DISPLAY: run under Xvfb for the windowed session");
            return;
        }
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    for (auto _ : state) {
        Session s(headless);
        if (!s.presentation) {
            state.SkipWithError(s.error.c_str());
            return;
        }
        s.world.time().SetTargetFrameRate(-1);
        s.world.LoadSceneImmediate("Base");
        if (!s.Until([&] { return s.world.FindObjectOfType<game::TitleController>() != nullptr; })) {
            state.SkipWithError("the title never came");
            return;
        }
        s.world.time().SetTargetFrameRate(-1);  // the launch asks for 60
        std::vector<Sample> samples;
        for (int course = 1; course <= kCourses; ++course) {
            std::string error;
            if (!s.PlayOne(course, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            s.Frames(30);
            Sample m;
            m.course = course;
            m.rssMB = ResidentMB().first;
            m.heapMB = HeapInUseMB();
            m.objects = s.world.AllObjects().size();
            m.stars = s.app().Data->GetStarCountAll();
            samples.push_back(m);
        }
        std::printf("%-6s %9s %9s %8s %6s\n", "course", "rss_MB", "heap_MB", "objects", "stars");
        for (const Sample& m : samples)
            std::printf("%-6d %9.1f %9.1f %8zu %6d\n", m.course, m.rssMB, m.heapMB, m.objects, m.stars);
        const Sample& second = samples[1];
        const Sample& last = samples.back();
        double maxRss = 0, minRss = 1e9;
        for (size_t i = 1; i < samples.size(); ++i) {
            maxRss = std::max(maxRss, samples[i].rssMB);
            minRss = std::min(minRss, samples[i].rssMB);
        }
        state.counters["peak_rss_MB"] = ResidentMB().second;
        state.counters["rss_growth_2_to_20_MB"] = last.rssMB - second.rssMB;
        state.counters["rss_spread_2_to_20_MB"] = maxRss - minRss;
        state.counters["heap_growth_2_to_20_MB"] = last.heapMB - second.heapMB;
        state.counters["objects_growth_2_to_20"] =
            static_cast<double>(last.objects) - static_cast<double>(second.objects);
        state.counters["game_minutes"] = s.world.time().time() / 60;
    }
}

void BM_WindowedSessionOf20Courses(benchmark::State& state) { RunSession(state, false); }
BENCHMARK(BM_WindowedSessionOf20Courses)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HeadlessSessionOf20Courses(benchmark::State& state) { RunSession(state, true); }
BENCHMARK(BM_HeadlessSessionOf20Courses)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
BENCHMARK_MAIN();
