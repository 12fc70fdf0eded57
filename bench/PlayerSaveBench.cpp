// Cost of the player's save: loading a full store (file, decryption, decoding and
// the record's own parsing) and one flush, with and without fsync so the disk's
// share shows separately, and the heap the store takes at its peak.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/player/Data.h"

// Heap accounting for this program only: current and peak bytes in use.
namespace {
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};
}  // namespace

void* operator new(size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    const size_t live = gLive.fetch_add(n) + n;
    size_t peak = gPeak.load();
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    gLive.fetch_sub(*reinterpret_cast<size_t*>(base));
    std::free(base);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

namespace fs = std::filesystem;

fs::path BenchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "kelvarin-bench-XXXXXX").string();
    return ::mkdtemp(tmpl.data());
}

// A player who has done everything: every key present, every array full.
void WriteFullStore(const fs::path& dir) {
    engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(dir));
    game::Data d(prefs);
    d.LoadData();
    for (int c = 0; c < game::Data::CourseMaxNum; ++c) {
        d.SetCourseUnlock(c + 1);
        d.SetCourseStarData(c, 3);
        d.SetCourseScore(c, 2 + c % 9);
    }
    for (int b = 0; b < game::Data::ItemMaxNum; ++b) d.SetItemUnlock(b);
    d.SetUserIDPW("123456789", "a-password-of-some-length");
    d.SetLBName("プレイヤー名前");
    d.SetSendingScore(123456);
    d.SetLastRewardedTime();
    d.SetAndSaveDeviceNameAndBGLiteFlag("Desktop (Linux x86_64)", 1, true);
    d.SaveOskerbyBonusEarned("01010101");
    d.SaveAppSvURL("https://app.example/");
    d.SetRewardAdsOnOff(true);
    d.SetBannerCount(3);
    d.SetRectCount(4);
    d.SetInsteCount(5);
    d.SetRewardCount(6);
    prefs.Save();
}

void BM_LoadFullStore(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    WriteFullStore(dir);
    for (auto _ : state) {
        engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(dir));
        game::Data d(prefs);
        d.LoadData();
        benchmark::DoNotOptimize(d.GetStarCountAll());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadFullStore)->Unit(benchmark::kMicrosecond);

// One flush of the full store after one change, as a ticket purchase does.
void BM_FlushFullStore(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    WriteFullStore(dir);
    engine::EncryptedPrefsOptions options;
    options.syncToDisk = state.range(0) != 0;
    engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(dir, options));
    game::Data d(prefs);
    d.LoadData();
    for (auto _ : state) d.AddSwingRetryTicket(1);
    state.SetLabel(options.syncToDisk ? "with fsync" : "without fsync");
    fs::remove_all(dir);
}
BENCHMARK(BM_FlushFullStore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Peak heap while a full store is loaded, changed and flushed, over what was in use before.
void BM_StorePeakHeap(benchmark::State& state) {
    const fs::path dir = BenchFolder();
    WriteFullStore(dir);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t base = gLive.load();
        gPeak.store(base);
        {
            engine::PlayerPrefs prefs(engine::EncryptedPrefsFile::Open(dir));
            game::Data d(prefs);
            d.LoadData();
            d.AddSwingRetryTicket(1);
        }
        peak = gPeak.load() - base;
    }
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
    fs::remove_all(dir);
}
BENCHMARK(BM_StorePeakHeap)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
