// A writer killed at random moments must always leave one of the states it
// flushed: never a mix of two, never an empty or unreadable store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

constexpr int kKeys = 12;

std::string KeyName(int i) {
    std::string k = "k";
    k += std::to_string(i);
    return k;
}

// Every value is derived from the counter, and the string's length changes from
// state to state, so a store built from two states or cut short shows at once.
void WriteState(PlayerPrefs& p, int32_t c) {
    p.SetInt("counter", c);
    p.SetFloat("half", static_cast<float>(c) * 0.5f);
    p.SetString("text", std::string(1000 + static_cast<size_t>(c % 7) * 3000, static_cast<char>('a' + c % 26)));
    for (int i = 0; i < kKeys; ++i) p.SetInt(KeyName(i), c * 100 + i);
}

// The counter of a consistent state; -1 when the values do not all belong to one.
int32_t StateOf(const PlayerPrefs& p) {
    const int32_t c = p.GetInt("counter", -1);
    if (c < 0 || p.GetFloat("half", -1) != static_cast<float>(c) * 0.5f) return -1;
    if (p.GetString("text") != std::string(1000 + static_cast<size_t>(c % 7) * 3000, static_cast<char>('a' + c % 26))) {
        return -1;
    }
    for (int i = 0; i < kKeys; ++i) {
        if (p.GetInt(KeyName(i), -1) != c * 100 + i) return -1;
    }
    return p.entries().size() == static_cast<size_t>(kKeys + 3) ? c : -1;
}

[[noreturn]] void RunWriter(const std::filesystem::path& dir, int reportFd) {
    PlayerPrefs prefs(EncryptedPrefsFile::Open(dir));
    int32_t c = prefs.GetInt("counter", 0);
    for (;;) {
        WriteState(prefs, ++c);
        if (!prefs.Save()) _exit(3);
        if (::write(reportFd, &c, sizeof c) != static_cast<ssize_t>(sizeof c)) _exit(4);
    }
}

TEST(PrefsCrashTest, KilledWriterAlwaysLeavesOneFlushedState) {
    testutil::TempDir tmp;
    const auto dir = tmp.path() / "data";
    {
        PlayerPrefs seed(EncryptedPrefsFile::Open(dir));
        WriteState(seed, 1);
        ASSERT_TRUE(seed.Save());
    }
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    int32_t confirmed = 1;
    int totalFlushes = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(dir, fds[1]);
        }
        ::close(fds[1]);
        int32_t reported = 0;
        // Every other round lets the writer get going first, so the kill lands among
        // flushes; the rest kill it anywhere from start-up on.
        if (round % 2 == 0) {
            ASSERT_EQ(::read(fds[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
            confirmed = reported;
            ++totalFlushes;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself with status " << status;
        while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported)) {
            confirmed = reported;
            ++totalFlushes;
        }
        ::close(fds[0]);

        auto file = EncryptedPrefsFile::Open(dir);
        ASSERT_EQ(file->loadedFrom(), PrefsOrigin::Store);
        ASSERT_TRUE(file->problems().empty());
        PlayerPrefs reloaded(std::move(file));
        const int32_t state = StateOf(reloaded);
        // The last confirmed flush, or the one that completed just before its report.
        ASSERT_TRUE(state == confirmed || state == confirmed + 1) << "state " << state << ", confirmed " << confirmed;
        confirmed = state;
    }
    EXPECT_GE(totalFlushes, 20);
}

}  // namespace
}  // namespace engine
