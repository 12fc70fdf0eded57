// What game server calls in flight cost the frame loop: a frame of a World whose
// request component keeps N calls open against a slow loopback server (each answer
// comes 200 ms after its request, then a new call takes its place), against the
// same frame with no calls. Reports the mean (Google Benchmark's time), the worst
// frame by the wall clock, by the thread's CPU time and by the CPU time spent inside the
// transport's own calls, and the heap held per call in flight, as the call starts and once
// its connection is open.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/World.h"
#include "game/online/CurlWebTransport.h"
#include "game/online/MyWebRequest.h"

namespace {

// The slow server, on its own threads, with room for every call at once.
class SlowServer {
public:
    SlowServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(80); };
        server_.Post(R"(/ap/golf/api/.*)", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_content(R"({"errcd":0,"userrank":3})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowServer() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

size_t HeapInUse() { return mallinfo2().uordblks; }

// This thread's CPU time: unlike the wall clock it leaves out the moments the scheduler
// gave the core to someone else (the slow server's own threads among them), so a worst
// frame by this clock is work the frame itself did.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The libcurl transport behind a stopwatch: the thread CPU time a frame spends inside the
// transport's own calls, apart from what the answers' callbacks do with them (parsing the
// record, the game's reaction, starting the next call's form and check value).
class TimedTransport : public game::WebTransport {
public:
    game::WebRequestHandle PostForm(const std::string& url, const std::string& formBody,
                                    double timeoutSeconds) override {
        const Stopwatch w(spentUs);
        return inner_.PostForm(url, formBody, timeoutSeconds);
    }
    game::WebRequestHandle GetFile(const std::string& url, double timeoutSeconds) override {
        const Stopwatch w(spentUs);
        return inner_.GetFile(url, timeoutSeconds);
    }
    void Pump() override {
        const Stopwatch w(spentUs);
        inner_.Pump();
    }
    std::optional<game::WebResponse> Poll(game::WebRequestHandle request) override {
        const Stopwatch w(spentUs);
        return inner_.Poll(request);
    }
    void Cancel(game::WebRequestHandle request) override {
        const Stopwatch w(spentUs);
        inner_.Cancel(request);
    }
    double spentUs = 0;  ///< reset by the caller each frame

private:
    struct Stopwatch {
        explicit Stopwatch(double& total) : total_(total), start_(ThreadCpuUs()) {}
        ~Stopwatch() { total_ += ThreadCpuUs() - start_; }
        double& total_;
        double start_;
    };
    game::CurlWebTransport inner_;
};

void BM_FrameWithCallsInFlight(benchmark::State& state) {
    static SlowServer server;
    const int inFlight = static_cast<int>(state.range(0));
    engine::World world;
    auto& web = world.CreateGameObject("AppManager").AddComponent<game::MyWebRequest>();
    web.SetSettings(game::WebRequestSettings{"http://127.0.0.1:" + std::to_string(server.port()), "hd01", "tl234567"});
    auto timed = std::make_unique<TimedTransport>();
    TimedTransport& transport = *timed;
    web.SetTransport(std::move(timed));
    world.Tick(1.0 / 60);

    int open = 0;
    int completed = 0;
    std::function<void()> call = [&] {
        ++open;
        web.GetRank(100, [&](const game::WebRequestData*) {
            --open;
            ++completed;
            call();
        });
    };
    const size_t before = HeapInUse();
    for (int i = 0; i < inFlight; ++i) call();
    const size_t after = HeapInUse();
    // Let the connections open before timing, so the figure is the steady state.
    for (int i = 0; i < 30; ++i) {
        world.Tick(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // With the connections open (sockets, buffers, the answer being read), each call holds
    // more than at its start; calls that ended were replaced, so as many are open as before.
    const size_t connected = HeapInUse();
    // Frames are spaced 1 ms apart (untimed), so answers arrive and new calls start while
    // the figure is taken, as they would between the frames of a running game.
    double worstUs = 0;
    double worstCpuUs = 0;
    double worstTransportUs = 0;
    int transportOver1ms = 0;
    int over1ms = 0;
    int cpuOver1ms = 0;
    const int completedBefore = completed;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuUs();
        transport.spentUs = 0;
        world.Tick(1.0 / 60);
        worstTransportUs = std::max(worstTransportUs, transport.spentUs);
        transportOver1ms += transport.spentUs > 1000 ? 1 : 0;
        const double cpuUs = ThreadCpuUs() - cpu0;
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        worstCpuUs = std::max(worstCpuUs, cpuUs);
        cpuOver1ms += cpuUs > 1000 ? 1 : 0;
        state.SetIterationTime(us / 1e6);
        worstUs = std::max(worstUs, us);
        over1ms += us > 1000 ? 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["answers"] = completed - completedBefore;
    state.counters["in_flight"] = inFlight;
    state.counters["worst_us"] = worstUs;
    state.counters["frames_over_1ms"] = over1ms;
    state.counters["worst_cpu_us"] = worstCpuUs;
    state.counters["cpu_frames_over_1ms"] = cpuOver1ms;
    state.counters["worst_transport_us"] = worstTransportUs;
    state.counters["transport_frames_over_1ms"] = transportOver1ms;
    if (inFlight > 0) {
        state.counters["heap_per_call_B"] = static_cast<double>(after - before) / inFlight;
        state.counters["heap_per_open_call_B"] =
            (static_cast<double>(connected) - static_cast<double>(before)) / inFlight;
    }
    // The component goes with the World; what is still open is cancelled, never answered.
    call = [] {};
}
BENCHMARK(BM_FrameWithCallsInFlight)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond)->Iterations(1500)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
