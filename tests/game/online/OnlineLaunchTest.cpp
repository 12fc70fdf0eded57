// The game binary against the real kelvarin-server: the first start stores the
// server's new user id and takes the served configuration file, a later start
// sends one login log, and with the server gone the game starts and saves as
// before, logging one line per failed call and never the check texts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "ServerProcess.h"
#include "game/player/Data.h"

namespace {

using server::test::ServerProcess;
namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;  ///< stdout and stderr together
};

Outcome Launch(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " '" KELVARIN_BINARY "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

struct OnlineLaunch : ::testing::Test {
    ServerProcess server;
    server::test::ServerTestDir home;
    std::string data = home / "player";
    std::string tail;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server.port()); }
    // Headless frames run on a virtual clock, far ahead of the network's real time: enough of
    // them for the launch's calls to end (the title shows at frame 47 when the configuration
    // has loaded by then, at about frame 430 when it fails).
    Outcome Play(const std::string& extra, const std::string& env = "") {
        return Launch("--headless --log --frames 600 --data-dir '" + data + "' " + extra, env);
    }
    std::string SavedUserId() {
        const Outcome save = Launch("--print-save --data-dir '" + data + "'");
        const nlohmann::json j = nlohmann::json::parse(save.out, nullptr, false);
        EXPECT_TRUE(j.is_object()) << save.out;
        if (!j.is_object()) return "?";
        const auto entry = j["entries"].find(std::string(game::Data::KeyUserID));
        return entry == j["entries"].end() ? std::string() : entry->value("value", std::string("?"));
    }
    std::optional<std::string> Query(const std::string& sql) { return server.QuerySqlite(sql); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(OnlineLaunch, TheFirstStartStoresAUserIdAndTheNextSendsOneLoginLog) {
    if (ServerProcess::SharedDatabase()) GTEST_SKIP() << "reads the server's SQLite file";
    // The server shares the game's own check texts, those of the shipped online.json.
    std::ifstream shipped(KELVARIN_SOURCE_DIR "/content/online.json");
    const nlohmann::json settings = nlohmann::json::parse(shipped, nullptr, false);
    ASSERT_TRUE(settings.is_object());
    std::ofstream(server.dir() / "secrets.json") << nlohmann::json{{"keyForHashHead", settings["keyForHashHead"]},
                                                                   {"keyForHashTail", settings["keyForHashTail"]}};
    tail = settings["keyForHashTail"].get<std::string>();
    fs::copy_file(KELVARIN_SOURCE_DIR "/tests/game/online/adorder/6041.txt",
                  fs::path(server.dir().path()) / "files/adorder/6041.txt");
    std::string error;
    ASSERT_TRUE(server.Start({}, &error)) << error;

    // A first start that finds no server stores nothing, so the next start asks again.
    const Outcome unanswered = Play("--server http://127.0.0.1:9");
    ASSERT_EQ(unanswered.status, 0) << unanswered.out;
    ASSERT_EQ(SavedUserId(), "");

    const Outcome first = Play("--server " + Url() + "/");
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string uid = SavedUserId();
    ASSERT_TRUE(!uid.empty() && uid.find_first_not_of("0123456789") == std::string::npos) << uid << first.out;
    const auto device = Query("SELECT os || '|' || device || '|' || lang_jp FROM players WHERE userid = " + uid);
    ASSERT_TRUE(device);
    EXPECT_TRUE(std::regex_match(*device, std::regex("Linux .+\\|(.+ \\()?Linux [^|]+\\)?\\|[01]"))) << *device;
    EXPECT_EQ(Query("SELECT count(*) FROM logins"), "0") << "no login log in the launch that made the id";
    // The configuration moved with the server, and its file steers the ads and the share link.
    EXPECT_NE(first.out.find("[WebConfig] Loaded: banner [7,6] rect [7] inste [9,6,7] reward [9,7] share "
                             "https://kelvarin.example/share"),
              std::string::npos)
        << first.out;

    // The environment variable names the server as well as the flag does.
    const Outcome second = Play("", "KELVARIN_SERVER='" + Url() + "'");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(SavedUserId(), uid) << "the stored id is kept";
    EXPECT_EQ(Query("SELECT count(*) FROM logins WHERE userid = " + uid), "1") << second.out;
    EXPECT_EQ(Query("SELECT count(*) FROM players"), "1");
    for (const Outcome* r : {&first, &second}) {
        EXPECT_EQ(r->out.find(tail), std::string::npos) << "a check text was logged";
        EXPECT_EQ(r->out.find("ck="), std::string::npos);
    }
}

TEST_F(OnlineLaunch, WithoutAServerTheGameStartsSavesAndLogsOneLinePerFailedCall) {
    // A port nobody listens on: the server of this fixture is never started.
    const Outcome offline = Play("--server http://127.0.0.1:9");
    ASSERT_EQ(offline.status, 0) << offline.out;
    EXPECT_EQ(Count(offline.out, "url:"), 1) << offline.out;
    EXPECT_NE(offline.out.find("url:http://127.0.0.1:9/ap/golf/api/newuid.php error:"), std::string::npos)
        << offline.out;
    // In these 10 s of virtual time the configuration is asked at the start, 3 s after that
    // failure and 6 s after the next; each failure is one line (the last may still be on its
    // way in real time when the run ends).
    const int asked = Count(offline.out, "[WebConfig] ConnectConfigFile()");
    const int failed = Count(offline.out, "[WebConfig] Error:");
    EXPECT_EQ(asked, 3) << offline.out;
    EXPECT_TRUE(failed == asked || failed == asked - 1) << offline.out;
    EXPECT_NE(offline.out.find("cntWaitingWebConfigLoaded:21"), std::string::npos) << "the title waited";
    EXPECT_EQ(SavedUserId(), "") << "a failed call stores no id";

    // A course plays to its clear and the progress is saved; the score it sends is lost quietly.
    const Outcome played = Launch("--headless --log --data-dir '" + data +
                                  "' --server http://127.0.0.1:9 --scene Game --level 1 --shots 359.88:8.05 "
                                  "--print-result");
    ASSERT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find(R"("phase":"GameClear")"), std::string::npos) << played.out;
    EXPECT_NE(played.out.find(R"("stars":3)"), std::string::npos) << played.out;
    const Outcome save = Launch("--print-save --data-dir '" + data + "'");
    const nlohmann::json j = nlohmann::json::parse(save.out, nullptr, false);
    ASSERT_TRUE(j.is_object()) << save.out;
    const auto stars = j["entries"].find(std::string(game::Data::KeyCourseStarData));
    ASSERT_NE(stars, j["entries"].end()) << save.out;
    EXPECT_TRUE(stars->value("value", std::string()).starts_with("3")) << save.out;

    // Plain HTTP to another machine is refused: nothing is sent, the game plays on.
    const Outcome refused = Play("--server http://game.example");
    ASSERT_EQ(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find("refused"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.out.find("url:http://game.example"), std::string::npos) << refused.out;
}

}  // namespace
