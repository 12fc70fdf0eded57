// The game binary's save handling, driven as a player or a support person would:
// real processes on a real data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/engine/platform/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a failed read shows up
// only through the comparison or parse that follows.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test gets its own temporary directory. `tmp` has to stay declared first, because the paths
// below are initialised from it in declaration order. The captured output lies beside the data
// folder, not in it, so a test can delete or list that folder without touching the output.
class SaveCommandsTest : public ::testing::Test {
protected:
    testutil::TempDir tmp;
    fs::path dataDir = tmp.path() / "data";
    fs::path outFile = tmp.path() / "out.txt";
    fs::path errFile = tmp.path() / "err.txt";

    // Returns as soon as the child is forked, so the caller must pass the pid to Wait to collect
    // it. Each start truncates both output files, so read what a process printed before starting
    // the next one.
    pid_t Start(std::vector<std::string> args) {
        args.insert(args.begin(), {KELVARIN_BINARY, "--data-dir", dataDir.string()});
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            // These pointers refer to the strings in the child's copy of `args`, which must not
            // change before execv; the null entry marks the end of the list.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only when execv fails. `_exit` skips the exit handlers and stdio buffers
            // inherited from the test process, which would otherwise run or print twice.
            _exit(127);
        }
        return pid;
    }

    /// The exit status, or 128 + the signal that ended the process.
    static int Wait(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        // A process killed by an unhandled SIGTERM (15) gives 143, which cannot be mistaken for a
        // normal exit with 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int Run(std::vector<std::string> args) { return Wait(Start(std::move(args))); }

    // Starts a further process, which replaces the contents of both output files. Output that is
    // not JSON makes the parse throw, which also fails the test.
    nlohmann::json PrintSave() {
        EXPECT_EQ(Run({"--print-save"}), 0) << ReadText(errFile);
        return nlohmann::json::parse(ReadText(outFile));
    }

    // True once the process holds the data folder's lock, that is, once its store is open.
    static bool HoldsLock(pid_t pid) {
        std::ifstream locks("/proc/locks");
        // The spaces on both sides keep pid 123 from matching 1234 or 5123.
        std::string needle = " ";
        needle += std::to_string(pid);
        needle += ' ';
        for (std::string line; std::getline(locks, line);) {
            if (line.find("FLOCK") != std::string::npos && line.find(needle) != std::string::npos) return true;
        }
        return false;
    }

    // Starts an endless headless run and waits until it has opened the store.
    pid_t StartEndlessRun() {
        const pid_t pid = Start({"--headless", "--scene", "Empty"});
        bool locked = false;
        // Polls for about five seconds at most. A timeout is recorded as a failure but the pid is
        // still returned, so the caller can end the process.
        for (int i = 0; i < 1000 && !(locked = HoldsLock(pid)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(locked);
        return pid;
    }
};

TEST_F(SaveCommandsTest, OneStartLeavesAFirstRunSaveAndPrintingChangesNothing) {
    ASSERT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "2"}), 0) << ReadText(errFile);
    const std::string before = ReadText(dataDir / "prefs.dat");
    const nlohmann::json save = PrintSave();
    EXPECT_EQ(ReadText(dataDir / "prefs.dat"), before);
    EXPECT_FALSE(fs::exists(dataDir / "prefs.dat.tmp"));

    EXPECT_EQ(save["loadedFrom"], "store");
    EXPECT_TRUE(save["problems"].empty());
    const auto& e = save["entries"];
    EXPECT_EQ(e["BBxWLrBY"], (nlohmann::json{{"kind", "int"}, {"value", 1}}));
    EXPECT_EQ(e["Nba55ia6"]["value"], 3);
    EXPECT_EQ(e["SEIJFnjVJOo"]["kind"], "float");
    // The printed value is the short decimal, not the float widened to double (0.699999988...),
    // which would not equal 0.7; the bits pin down the exact float.
    EXPECT_EQ(e["SEIJFnjVJOo"]["value"], 0.7);
    EXPECT_EQ(e["SEIJFnjVJOo"]["bits"], "0x3f333333");
    EXPECT_EQ(e["eiVJBOJMGe3"]["bits"], "0x3ecccccd");
    const std::string courses = e["Pna8eUYa"]["value"];
    // 100 one-character values and 99 commas make 199.
    EXPECT_EQ(courses.size(), 199u);
    EXPECT_EQ(courses.substr(0, 4), "1,0,");
    // Written after the first-run save's last flush: present only because the run's end saved.
    EXPECT_EQ(e["Naa854aa"]["value"].get<std::string>().size(), 71u);
    EXPECT_EQ(e["I9aTan5apI"]["value"], 0);
    // Comparing the whole object means that an added "value" field would fail here, so the
    // string's content must stay out of the printout.
    EXPECT_EQ(e["5T3JU9JJ"], (nlohmann::json{{"kind", "string"}, {"hidden", true}, {"length", 0}}));
    EXPECT_FALSE(e.contains("RwdsJOA32of1"));
}

TEST_F(SaveCommandsTest, QuitSignalsEndTheRunNormallyAndSave) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        // Without this, entries saved by the SIGTERM round would satisfy the checks of the SIGINT
        // round.
        fs::remove_all(dataDir);
        const pid_t pid = StartEndlessRun();
        ASSERT_EQ(::kill(pid, sig), 0);
        EXPECT_EQ(Wait(pid), 0) << ReadText(errFile);
        const nlohmann::json save = PrintSave();
        EXPECT_TRUE(save["entries"].contains("Naa854aa"));
        EXPECT_TRUE(save["entries"].contains("I9aTan5apI"));
    }
}

TEST_F(SaveCommandsTest, SecondProcessOnTheFolderNeitherWritesNorResets) {
    // A saved record loads without writing, so the first process leaves the files alone
    // until it ends, and any change seen below comes from the second one.
    ASSERT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "1"}), 0);
    // Once this returns, the first process holds the lock, so the runs below really do meet a
    // folder in use.
    const pid_t first = StartEndlessRun();
    const std::string before = ReadText(dataDir / "prefs.dat");
    const std::string backup = ReadText(dataDir / "prefs.dat.bak");

    // An ordinary start on a folder in use still succeeds and only warns, while the reset below
    // refuses with status 1.
    EXPECT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "3"}), 0);
    EXPECT_NE(ReadText(errFile).find("another kelvarin is using"), std::string::npos) << ReadText(errFile);
    EXPECT_EQ(ReadText(dataDir / "prefs.dat"), before);

    EXPECT_EQ(Run({"--reset-save"}), 1);
    EXPECT_NE(ReadText(errFile).find("close it first"), std::string::npos) << ReadText(errFile);
    EXPECT_EQ(ReadText(dataDir / "prefs.dat"), before);
    EXPECT_EQ(ReadText(dataDir / "prefs.dat.bak"), backup);

    ::kill(first, SIGTERM);
    EXPECT_EQ(Wait(first), 0);
}

TEST_F(SaveCommandsTest, ResetSetsTheSaveAsideAndTheNextStartIsAFirstRun) {
    ASSERT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "1"}), 0);
    // Copied before the reset, to compare with the file that was set aside.
    const std::string store = ReadText(dataDir / "prefs.dat");
    ASSERT_EQ(Run({"--reset-save"}), 0) << ReadText(errFile);
    EXPECT_NE(ReadText(outFile).find("set aside"), std::string::npos);
    bool kept = false;
    for (const auto& f : fs::directory_iterator(dataDir)) {
        // `rfind` with position 0 tests only the start of the name, so whatever follows the prefix
        // does not matter.
        if (f.path().filename().string().rfind("prefs.dat.reset-", 0) == 0) kept = ReadText(f.path()) == store;
    }
    EXPECT_TRUE(kept);
    const nlohmann::json empty = PrintSave();
    EXPECT_EQ(empty["loadedFrom"], "nothing");
    EXPECT_TRUE(empty["entries"].empty());

    ASSERT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "1"}), 0);
    EXPECT_EQ(PrintSave()["entries"]["BBxWLrBY"]["value"], 1);
}

TEST_F(SaveCommandsTest, DamagedSaveIsReportedAndTheBackupShown) {
    // A first run writes its store once; the play's count is the second write, which
    // keeps the first as the backup.
    ASSERT_EQ(Run({"--headless", "--scene", "Empty", "--frames", "1"}), 0);
    ASSERT_EQ(Run({"--headless", "--scene", "Game", "--level", "1", "--frames", "1"}), 0) << ReadText(errFile);
    // The temporary stream closes at the end of this statement, so the damaged text is on disk
    // before the next process reads it.
    std::ofstream(dataDir / "prefs.dat", std::ios::trunc) << "edited by hand";
    const nlohmann::json save = PrintSave();
    EXPECT_EQ(save["loadedFrom"], "backup");
    EXPECT_FALSE(save["problems"].empty());
    EXPECT_EQ(save["entries"]["BBxWLrBY"]["value"], 1);
    EXPECT_EQ(ReadText(dataDir / "prefs.dat"), "edited by hand");  // inspection renames nothing
}

}  // namespace
