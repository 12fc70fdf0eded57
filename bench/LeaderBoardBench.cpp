// The leaderboard's list of 100 rows. From a page answer to the drawn list: the
// thread CPU and wall time of the frames from the one whose request layer hands over
// the answer to the one that draws the rows with their values (rows show their
// values from the frame after they are made), and how many frames that is. Then the
// CPU time of a frame while the mouse wheel scrolls the full list up and down.
// Headless (the UI laid out, nothing drawn) and, with DISPLAY, under Xvfb at 540 x 960
// with Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchApp.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/online/MyWebRequest.h"
#include "game/online/WebTransport.h"
#include "game/player/Data.h"
#include "game/shell/AppManager.h"
#include "game/title/LBRow.h"
#include "game/title/LeaderBoardDialog.h"
#include "game/title/TitleController.h"

namespace {

using bench::ThreadCpuMs;
using Clock = std::chrono::steady_clock;

// Answers every request with one body, or holds them all until released.
class HeldServer : public game::WebTransport {
public:
    std::string body;
    bool hold = false;
    game::WebRequestHandle PostForm(const std::string&, const std::string&, double) override {
        held_.push_back(hold);
        return {static_cast<uint32_t>(held_.size() - 1), 1};
    }
    game::WebRequestHandle GetFile(const std::string& u, double t) override { return PostForm(u, "", t); }
    std::optional<game::WebResponse> Poll(game::WebRequestHandle h) override {
        if (held_[h.index]) return std::nullopt;
        return game::WebResponse{true, body, {}};
    }
    void Cancel(game::WebRequestHandle) override {}
    void Release() { std::fill(held_.begin(), held_.end(), false); }

private:
    std::vector<bool> held_;
};

// The top 100 of a busy board: mixed names (a third Japanese) and ties.
std::string HundredRows() {
    std::ostringstream ids, scores, names;
    for (int i = 0; i < 100; ++i) {
        const char* sep = i ? "," : "";
        ids << sep << 1000 + i;
        scores << sep << 300000 - (i / 3) * 7;
        names << sep;
        if (i % 3 == 0) {
            names << "\"\"";
        } else if (i % 3 == 1) {
            names << "\"Golfer " << i << "\"";
        } else {
            names << "\"\\\\u30b4\\\\u30eb\\\\u30d5\"";
        }
    }
    std::ostringstream out;
    out << R"({"errcd":0,"page":0,"userrank":0,"list_userid":[)" << ids.str() << "],\"list_score\":[" << scores.str()
        << "],\"list_username\":[" << names.str() << "]}";
    return out.str();
}

struct App : bench::BenchApp {
    HeldServer* server = nullptr;
    explicit App(bool headless) : BenchApp(headless, "kelvarin_bench_lb_") {}
    game::TitleController* title() { return world.FindObjectOfType<game::TitleController>(); }
    void Step() {
        if (presentation) {
            Frame();
        } else {
            instance.Frame();
        }
    }
    // The title with a player id and the scripted server, the dialog open on its top page.
    bool Open() {
        game::AppManager* app = game::AppManager::Instance(world);
        app->Data->SetUserIDPW("1042", "0007");
        auto t = std::make_unique<HeldServer>();
        t->body = HundredRows();
        server = t.get();
        app->WebRequest->SetSettings(game::WebRequestSettings{"https://lb.bench", "hd01", "tl234567"});
        app->WebRequest->SetTransport(std::move(t));
        world.LoadSceneImmediate("Base");
        for (int i = 0; i < 600 && title() == nullptr; ++i) Step();
        if (title() == nullptr) return false;
        world.time().SetTargetFrameRate(-1);
        title()->OnClickLeaderBoard();
        for (int i = 0; i < 30; ++i) Step();
        lb().OnClickTopRanking();
        for (int i = 0; i < 5; ++i) Step();
        return lb().Rows().size() == 100;
    }
    game::LeaderBoardDialog& lb() { return *title()->lbDialog; }
};

bool Drawn(game::LeaderBoardDialog& lb) {
    const auto rows = lb.Rows();
    return rows.size() == 100 && rows.back()->isStarted;
}

// The title with the leaderboard open on a filled list; nullptr, with the benchmark
// skipped and the reason given, when there is no display for a windowed run or the list
// never fills.
std::unique_ptr<App> OpenedBoard(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under Xvfb for the windowed figures");
        return nullptr;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto a = std::make_unique<App>(headless);
    if (!headless && !a->presentation) {
        state.SkipWithError(a->error.c_str());
        return nullptr;
    }
    if (!a->Open()) {
        state.SkipWithError("the list never filled");
        return nullptr;
    }
    return a;
}

void AnswerToDrawnList(benchmark::State& state, bool headless) {
    const std::unique_ptr<App> opened = OpenedBoard(state, headless);
    if (!opened) return;
    App& a = *opened;
    double cpu = 0, wall = 0, frames = 0;
    for (auto _ : state) {
        a.server->hold = true;
        a.lb().OnClickTopRanking();
        for (int i = 0; i < 3; ++i) a.Step();  // the old rows go, the request waits
        a.server->hold = false;
        a.server->Release();
        const double c0 = ThreadCpuMs();
        const auto w0 = Clock::now();
        int n = 0;
        while (!Drawn(a.lb()) && n < 100) {
            a.Step();
            ++n;
        }
        cpu += ThreadCpuMs() - c0;
        wall += std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
        frames += n;
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu / it;
    state.counters["wall_ms"] = wall / it;
    state.counters["frames"] = frames / it;
}

void ScrollFrames(benchmark::State& state, bool headless) {
    const std::unique_ptr<App> opened = OpenedBoard(state, headless);
    if (!opened) return;
    App& a = *opened;
    engine::Input& input = *a.world.GetSystem<engine::Input>();
    const engine::RectTransform& view = *a.lb().rectScrollView;
    const engine::Vec2 over = view.ScreenCenter();
    float wheel = -1;  // down the list first
    std::vector<double> ms;
    for (auto _ : state) {
        const float y = a.lb().rectContent->anchoredPosition.y;
        const float maxY = a.lb().rectContent->rect().height - view.rect().height;
        if (y >= maxY - 1) wheel = 1;
        if (y <= 1) wheel = -1;
        input.QueuePointer(engine::PointerEvent::Kind::Move, over);
        input.QueuePointer(engine::PointerEvent::Kind::Scroll, engine::Vec2(0, wheel));
        const double c0 = ThreadCpuMs();
        a.Step();
        ms.push_back(ThreadCpuMs() - c0);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    state.counters["cpu_mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["cpu_p99_ms"] = ms[std::min(ms.size() - 1, size_t(static_cast<double>(ms.size()) * 0.99))];
    state.counters["cpu_max_ms"] = ms.back();
}

void BM_HeadlessAnswerToList(benchmark::State& s) { AnswerToDrawnList(s, true); }
BENCHMARK(BM_HeadlessAnswerToList)->Unit(benchmark::kMillisecond)->Iterations(30);
void BM_WindowedAnswerToDrawnList(benchmark::State& s) { AnswerToDrawnList(s, false); }
BENCHMARK(BM_WindowedAnswerToDrawnList)->Unit(benchmark::kMillisecond)->Iterations(30);
void BM_HeadlessScrollFrame(benchmark::State& s) { ScrollFrames(s, true); }
BENCHMARK(BM_HeadlessScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
void BM_WindowedScrollFrame(benchmark::State& s) { ScrollFrames(s, false); }
BENCHMARK(BM_WindowedScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
BENCHMARK_MAIN();
