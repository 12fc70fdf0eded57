// The remote configuration over real sockets: the sample file served by the real
// kelvarin-server changes the order lists, the other answers and the share link;
// a changed file is read again; a missing, malformed, oversize or wrongly typed
// file fails and keeps what was there; and each way a misbehaving server can
// answer ends in one callback, with the frame loop running on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "FaultServer.h"
#include "ServerProcess.h"
#include "engine/core/World.h"
#include "game/online/CurlWebTransport.h"
#include "game/online/WebConfig.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;
using server::test::ServerProcess;
using test::FaultServer;
using test::TickUntilEachCalled;
namespace fs = std::filesystem;

// An empty component is enough here: it only lends its object a place to run the loader's
// coroutine.
class Caller : public engine::Component {};

// Each loader gets a transport of its own, handed over by unique_ptr. The returned reference
// points at a component held by the world, so the world must outlive its use.
WebConfig& MakeLoader(engine::World& world, const std::string& host, const std::string& name = "AppManager") {
    WebConfig& config = world.CreateGameObject(name).AddComponent<WebConfig>();
    config.SetSettings(WebRequestSettings{host, "hd01", "tl234567"});
    config.SetTransport(std::make_unique<CurlWebTransport>());
    return config;
}

struct WebConfigServer : ::testing::Test {
    ServerProcess server;
    engine::World world;
    WebConfig* config = nullptr;
    Caller* caller = nullptr;
    fs::path file;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start({}, &error)) << error;
        // SetUp only works out this path and writes nothing there, which is why a test's first
        // Load can meet a missing file.
        file = fs::path(server.dir().path()) / "files/adorder/6041.txt";
        config = &MakeLoader(world, "http://127.0.0.1:" + std::to_string(server.port()));
        caller = &config->gameObject().AddComponent<Caller>();
    }
    // The file is replaced as a whole. The temporary stream closes at the end of the statement, so
    // the text is written out before the next Load asks for it.
    void Serve(const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }
    // One load to its end in real time; the number of callbacks.
    int Load() {
        int calls = 0;
        caller->StartCoroutine(config->ConnectConfigFile([&calls] { ++calls; }));
        const auto end = Clock::now() + std::chrono::seconds(15);
        // Each turn advances the world by 1/60 s but sleeps only about 1 ms, so virtual time may
        // run ahead of the sockets. The limit is therefore 15 s of real time, not a number of
        // frames.
        while (calls == 0 && Clock::now() < end) {
            world.Tick(1.0 / 60);
            usleep(1000);
        }
        // The extra frames give a wrongly repeated callback the chance to be counted, so a result
        // of 1 means exactly one and 0 means the wait ran out.
        for (int i = 0; i < 5; ++i) world.Tick(1.0 / 60);
        return calls;
    }
    // The expected values in this file use this order: banner, rect, inste, reward.
    std::vector<std::vector<int>> Orders() const {
        return {config->AdBannerNetworkIDs(), config->AdRectNetworkIDs(), config->AdInsteNetworkIDs(),
                config->AdRewardNetworkIDs()};
    }
};

const std::vector<std::vector<int>> kDefaultOrders{{6, 7}, {6}, {6, 7, 9}, {6, 7, 9}};
const std::vector<std::vector<int>> kSampleOrders{{7, 6}, {7}, {9, 6, 7}, {9, 7}};

TEST_F(WebConfigServer, TheServedFileSteersTheOrderListsAndTheShareLinkAndIsReadAgainWhenChanged) {
    fs::copy_file(KELVARIN_SOURCE_DIR "/tests/game/online/adorder/6041.txt", file,
                  fs::copy_options::overwrite_existing);
    // Before a file is loaded, the link is built from the configuration host.
    EXPECT_EQ(config->GetShareURL(), "http://127.0.0.1:" + std::to_string(server.port()) + "/s/?u=24");
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(config->Loaded());
    EXPECT_FALSE(config->Error());
    EXPECT_EQ(Orders(), kSampleOrders);
    EXPECT_EQ(config->GetShareURL(), "https://kelvarin.example/share");
    EXPECT_EQ(config->GetRatioVideoReward(), 25);
    EXPECT_EQ(config->GetInsteRateGameEnd(), 4);
    EXPECT_EQ(config->GetIntervalSecInste(), 120);
    EXPECT_EQ(config->GetLaunchAdSleepJudgeMin(), 4);
    EXPECT_EQ(config->GetLaunchAdIntervalMin(), 20);
    EXPECT_EQ(config->BannerReloadSec(), 180);
    config->SetJapanese(true);
    EXPECT_EQ(config->GetShareURL(), "https://kelvarin.example/ja/share");
    config->SetJapanese(false);

    // This file holds only two keys, to show two different rules. The rect, inste and reward lists
    // stay as the sample set them, while the ratio falls from the sample's 25 back to 20.
    Serve(R"({"adOrderBanner2": ["6"], "shareURL": ["https://kelvarin.example/new"]})");
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(config->Loaded());
    EXPECT_EQ(Orders(), (std::vector<std::vector<int>>{{6}, {7}, {9, 6, 7}, {9, 7}}))
        << "lists the new file leaves out keep the last file's";
    EXPECT_EQ(config->GetShareURL(), "https://kelvarin.example/new");
    EXPECT_EQ(config->GetRatioVideoReward(), 20) << "a value the new file leaves out is the default again";
    // The server's own log confirms that the file came over HTTP under this path.
    EXPECT_NE(server.Log().find("GET /ap/adorder/6041.txt 200"), std::string::npos) << server.Log();
}

TEST_F(WebConfigServer, AMissingMalformedOversizeOrWronglyTypedFileFailsAndKeepsTheLastGoodOne) {
    ASSERT_EQ(Load(), 1) << "no file at all";
    EXPECT_TRUE(config->Error());
    EXPECT_FALSE(config->Loaded());
    EXPECT_FALSE(config->WebConfData());
    EXPECT_EQ(Orders(), kDefaultOrders);

    Serve(R"({"adOrderRect2": ["7"]})");
    ASSERT_EQ(Load(), 1);
    ASSERT_TRUE(config->Loaded());
    // Only the rect list differs from the defaults, {7} instead of {6}. The bad files below must
    // leave exactly this state, so a fall back to the defaults would show as well.
    const std::vector<std::vector<int>> good{{6, 7}, {7}, {6, 7, 9}, {6, 7, 9}};
    ASSERT_EQ(Orders(), good);

    // Where a text names the rect list it asks for 9, so applying even part of a rejected file
    // would turn {7} into {9}. The last entry is well-formed JSON whose padding alone fills the
    // body limit, so its size is the only reason to fail.
    const std::pair<const char*, std::string> bad[] = {
        {"malformed", R"({"adOrderRect2": ["9"],)"},
        {"a list, not an object", R"([{"adOrderRect2": ["9"]}])"},
        {"a text for a list", R"({"adOrderRect2": "9"})"},
        {"a number in a list of texts", R"({"adOrderRect2": [9]})"},
        {"a text in a list of numbers", R"({"adOrderRect2": ["9"], "insteRateGameEnd": ["3"]})"},
        {"a list for a number", R"({"adOrderRect2": ["9"], "launchAdIntervalMin": [15]})"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"over the body limit",
         R"({"adOrderRect2": ["9"], "pad": ")" + std::string(CurlWebTransport::kMaxBodyBytes, 'x') + "\"}"},
    };
    for (const auto& [name, text] : bad) {
        SCOPED_TRACE(name);
        Serve(text);
        ASSERT_EQ(Load(), 1);
        EXPECT_TRUE(config->Error());
        EXPECT_FALSE(config->Loaded());
        EXPECT_EQ(Orders(), good);
    }
    // The file is missing again, but this time after a good one, so the lists must stay at {7} for
    // rect and not return to the defaults.
    fs::remove(file);
    ASSERT_EQ(Load(), 1);
    EXPECT_TRUE(config->Error());
    EXPECT_EQ(Orders(), good);
}

// Every fault at once, each with its own server and loader; the time-out bounds the test
// at about 10 s. A server answering a JSON object of keys the file does not declare is a
// file like any other.
TEST(WebConfigFaults, EveryFaultEndsInOneCallbackAndAnErrorWhileFramesRunOn) {
    struct Case {
        const char* name;
        FaultServer::Mode mode;
        bool loads;
    };
    const Case cases[] = {
        {"never answers", FaultServer::Mode::kNeverAnswers, false},
        {"HTTP 500", FaultServer::Mode::kStatus500, false},
        {"closes mid-body", FaultServer::Mode::kClosesMidBody, false},
        {"100 MB announced", FaultServer::Mode::kHugeAnnounced, false},
        {"100 MB chunked", FaultServer::Mode::kHugeChunked, false},
        {"invalid JSON", FaultServer::Mode::kInvalidJson, false},
        {"redirect to another host", FaultServer::Mode::kRedirect, false},
        {"an object of unknown keys", FaultServer::Mode::kWrongTypes, true},
    };
    // The count must be a compile-time constant because it sizes the calls array.
    constexpr int kCases = static_cast<int>(std::size(cases));
    // This server would give a good answer, so a followed redirect would show both as a successful
    // load and as a request recorded here.
    FaultServer elsewhere(FaultServer::Mode::kGoodJson);
    std::vector<std::unique_ptr<FaultServer>> servers;
    engine::World world;
    std::vector<WebConfig*> loaders;
    int calls[kCases] = {};
    for (int i = 0; i < kCases; ++i) {
        servers.push_back(std::make_unique<FaultServer>(cases[i].mode));
        ASSERT_NE(servers.back()->port(), 0);
        // The target is set before the loader starts, so it is in place when the request comes.
        servers.back()->redirectTo = "http://localhost:" + std::to_string(elsewhere.port()) + "/ap/adorder/6041.txt";
        WebConfig& config = MakeLoader(world, servers.back()->base(), cases[i].name);
        Caller& caller = config.gameObject().AddComponent<Caller>();
        // The index is captured by value because the loop variable has moved on by the time the
        // callback runs; the counters are shared by reference.
        caller.StartCoroutine(config.ConnectConfigFile([&calls, i] { ++calls[i]; }));
        loaders.push_back(&config);
    }
    const int frames = TickUntilEachCalled(world, calls, std::chrono::seconds(25));
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(loaders[i]->Loaded(), cases[i].loads);
        EXPECT_EQ(loaders[i]->Error(), !cases[i].loads);
        EXPECT_FALSE(loaders[i]->Loading());
        // The default list is expected in the loading case too, since none of that file's keys is
        // a declared one.
        EXPECT_EQ(loaders[i]->AdInsteNetworkIDs(), (std::vector<int>{6, 7, 9}));
        // Exactly one request per server also shows that the loader does not retry by itself.
        EXPECT_EQ(servers[i]->requests(), std::vector<std::string>{"GET /ap/adorder/6041.txt HTTP/1.1"});
    }
    EXPECT_GT(frames, 500) << "a frame loop that waited on the network runs a handful of frames in 10 s";
    EXPECT_TRUE(elsewhere.requests().empty()) << "the redirect was followed";
    // Indices 3 and 4 are the two 100 MB cases, so the order of the table matters. The bound is 16
    // * 1048576 = 16777216 bytes, far below 100 MB, so the transfer must have been broken off
    // early.
    EXPECT_LT(servers[3]->bytesSent(), 16LL << 20);
    EXPECT_LT(servers[4]->bytesSent(), 16LL << 20);
}

}  // namespace
}  // namespace game
