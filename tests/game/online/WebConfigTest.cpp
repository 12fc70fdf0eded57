// The remote configuration loader with a scripted transport: the defaults before a
// file, the order texts and per-language picks after one, the Loading/Loaded/Error
// states across loads, one request at a time with the last callback winning, and
// what happens when the caller or the loader goes mid-request. The configuration
// host comes from the game server settings.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "engine/core/World.h"
#include "game/online/WebConfig.h"
#include "game/online/WebConfigDataReader.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

// Each GET waits `pollsUntilDone` polls, then takes the next scripted answer.
class FileTransport : public WebTransport {
public:
    std::vector<std::string> gets;
    // Answers are taken in the order queued, when a request ends and not when it is sent.
    std::deque<WebResponse> answers;
    // GetFile copies this value for its request, so a later change affects only the requests sent
    // after it.
    int pollsUntilDone = 1;
    int* cancels = nullptr;  ///< outlives the transport, which goes with its owner

    // The loader is expected to use GET only, so a form post just gets a default handle and is not
    // recorded.
    WebRequestHandle PostForm(const std::string&, const std::string&, double) override { return {}; }
    WebRequestHandle GetFile(const std::string& url, double timeout) override {
        gets.push_back(url);
        timeouts.push_back(timeout);
        pending_.push_back(pollsUntilDone);
        // The handle's index is the request's place in pending_: the first request gets 0, the
        // second 1. Entries are never removed, so older indices stay valid.
        return {static_cast<uint32_t>(pending_.size() - 1), 1};
    }
    std::optional<WebResponse> Poll(WebRequestHandle h) override {
        // The count drops before the test, so a value of 1 answers on the first poll, and a value
        // of 5 gives four empty polls and the answer on the fifth.
        if (--pending_[h.index] > 0) return std::nullopt;
        // With nothing queued the request ends as a failure instead of hanging, so a test that
        // forgets an answer still gets its callback.
        WebResponse r = answers.empty() ? WebResponse{false, {}, "no answer"} : answers.front();
        if (!answers.empty()) answers.pop_front();
        return r;
    }
    void Cancel(WebRequestHandle) override {
        if (cancels) ++*cancels;
    }
    std::vector<double> timeouts;

private:
    std::vector<int> pending_;
};

// The fields are the success flag, the body and the error text. The loader still has to parse the
// body, so a File can end in an error too.
WebResponse File(const std::string& body) { return {true, body, {}}; }
WebResponse Failure() { return {false, {}, "HTTP 404"}; }

// The caller's side: the application manager runs the loader's sequence on itself.
class Caller : public engine::Component {};

// Members are built in the order written: the world must come first, then the object, then the two
// components that refer to it.
struct WebConfigTest : ::testing::Test {
    engine::World world;
    engine::GameObject& go = world.CreateGameObject("AppManager");
    WebConfig& config = go.AddComponent<WebConfig>();
    Caller& caller = go.AddComponent<Caller>();
    FileTransport* transport = nullptr;
    int cancels = 0;
    int loadCalls = 0;

    WebConfigTest() {
        config.SetSettings(WebRequestSettings{"https://config.test", "hd01", "tl234567"});
        auto t = std::make_unique<FileTransport>();
        // The raw pointer is taken before ownership moves to the loader. It stays usable only
        // while the loader keeps this transport.
        transport = t.get();
        transport->cancels = &cancels;
        config.SetTransport(std::move(t));
    }
    // One frame is 1/60 s of virtual time, so 200 frames are about 3.3 s and pass without any real
    // waiting.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }
    // One whole load of `answer`; the number of callbacks it made.
    int Load(const WebResponse& answer) {
        transport->answers.push_back(answer);
        // The difference is returned, not the total, so several loads in one test can each be
        // checked for exactly one callback.
        const int before = loadCalls;
        caller.StartCoroutine(config.ConnectConfigFile([this] { ++loadCalls; }));
        Frames(3);
        return loadCalls - before;
    }
    // The position in this list gives each number below its meaning, so a new getter must be added
    // here and in every expected list.
    std::vector<int> Getters() const {
        return {config.GetInsteRateGameEnd(),      config.GetInsteAtStart(),
                config.GetRatioVideoReward(),      config.GetIntervalSecInste(),
                config.GetLaunchAdSleepJudgeMin(), config.GetLaunchAdIntervalMin(),
                config.BannerReloadSec(),          config.RectReloadSec()};
    }
    std::vector<std::vector<int>> Orders() const {
        return {config.AdBannerNetworkIDs(), config.AdRectNetworkIDs(), config.AdInsteNetworkIDs(),
                config.AdRewardNetworkIDs()};
    }
};

// Read against Getters(), the two inste rates default to 3, the reward ratio to 20, the inste
// interval to 180, the launch values to 5 and 15 and both reload times to 240.
const std::vector<int> kDefaultGetters{3, 3, 20, 180, 5, 15, 240, 240};
const std::vector<std::vector<int>> kDefaultOrders{{6, 7}, {6}, {6, 7, 9}, {6, 7, 9}};

TEST_F(WebConfigTest, WithoutAFileEveryAnswerIsItsDefaultAndAFailureKeepsThem) {
    EXPECT_EQ(config.configURL(), "https://config.test/ap/adorder/6041.txt");
    EXPECT_FALSE(config.Loading());
    EXPECT_FALSE(config.Loaded());
    EXPECT_FALSE(config.Error());
    EXPECT_FALSE(config.WebConfData());
    EXPECT_EQ(Getters(), kDefaultGetters);
    EXPECT_EQ(Orders(), kDefaultOrders);
    EXPECT_EQ(config.GetShareURL(), "https://config.test/s/?u=24");

    EXPECT_EQ(Load(Failure()), 1);
    EXPECT_FALSE(config.Loaded());
    EXPECT_TRUE(config.Error());
    EXPECT_FALSE(config.WebConfData());
    EXPECT_EQ(Getters(), kDefaultGetters);
    EXPECT_EQ(Orders(), kDefaultOrders);
    // One load made one GET; a failure alone does not send a second.
    EXPECT_EQ(transport->gets, std::vector<std::string>{"https://config.test/ap/adorder/6041.txt"});
    EXPECT_EQ(transport->timeouts, std::vector<double>{10});
}

TEST_F(WebConfigTest, ALoadedFileAnswersEveryGetterAndSurvivesAFailedReload) {
    // The lists differ in length on purpose. Japanese takes the first entry and English the
    // second, while a list of one serves both languages. The unknown key with a nested object must
    // not make the file fail.
    const std::string file = R"({
        "shareURL": ["https://share.example/ja", "https://share.example/en"],
        "insteRateGameEnd": [4, 5], "insteAtStart": [1], "ratioVideoReward": [50, 30],
        "intervalSecInste": [0], "launchAdSleepJudgeMin": 2, "launchAdIntervalMin": 30,
        "adOrderBanner2": ["7,6"], "adOrderRect2": ["6,7", "7"], "adOrderInste2": ["9"],
        "adOrderReward2": ["7, 9", "9"], "adBannerReloadSec": 60, "adRectReloadSec": 99,
        "appSvURL": "https://app.example", "attDialog": 1, "somethingNew": {"x": [1, 2]}})";
    EXPECT_EQ(Load(File(file)), 1);
    EXPECT_TRUE(config.Loaded());
    EXPECT_FALSE(config.Error());
    ASSERT_TRUE(config.WebConfData());
    // The parsed value is 99, while the last answer expected from Getters() below is 60, the same
    // as the banner's.
    EXPECT_EQ(config.WebConfData()->adRectReloadSec, 99);
    // The language is English here, so [4, 5] gives 5 and [50, 30] gives 30, while [1] gives 1.
    // The interval of 0 is a real value and is not replaced by the default of 180.
    EXPECT_EQ(Getters(), (std::vector<int>{5, 1, 30, 0, 2, 30, 60, 60}));
    // English again picks the second text where there are two: "7" for rect and "9" for reward.
    // The single texts "7,6" and "9" are used as they are.
    EXPECT_EQ(Orders(), (std::vector<std::vector<int>>{{7, 6}, {7}, {9}, {9}}));
    EXPECT_EQ(config.GetShareURL(), "https://share.example/en");

    // The per-language pick follows the language at the time of asking; the order lists were
    // picked when the file was applied.
    config.SetJapanese(true);
    EXPECT_EQ(Getters(), (std::vector<int>{4, 1, 50, 0, 2, 30, 60, 60}));
    EXPECT_EQ(config.GetShareURL(), "https://share.example/ja");
    config.SetJapanese(false);

    EXPECT_EQ(Load(Failure()), 1);
    // Loaded() speaks of the latest load and not of whether a file is held, so it is false here
    // although the getters still answer from the old file.
    EXPECT_FALSE(config.Loaded());
    EXPECT_TRUE(config.Error());
    EXPECT_EQ(Getters(), (std::vector<int>{5, 1, 30, 0, 2, 30, 60, 60})) << "a failed reload keeps the file";
    EXPECT_EQ(Orders(), (std::vector<std::vector<int>>{{7, 6}, {7}, {9}, {9}}));

    // A file that is not one, or has a declared key of the wrong type, fails like no answer.
    for (const char* bad : {"not json", "[1,2]", R"({"insteRateGameEnd": "3"})", R"({"adOrderBanner2": "6,7"})",
                            R"({"launchAdIntervalMin": [15]})", R"({"ratioVideoReward": [20.5]})",
                            R"({"shareURL": ["https://a", 7]})", R"({"intervalSecInste": [4294967296]})"}) {
        // A single wrong element rejects the whole file, such as the 7 beside a valid link. The
        // number 20.5 is not whole, and 4294967296 is 2 to the power of 32, too large for a 32-bit
        // int.
        EXPECT_EQ(Load(File(bad)), 1) << bad;
        EXPECT_TRUE(config.Error()) << bad;
        EXPECT_EQ(Getters(), (std::vector<int>{5, 1, 30, 0, 2, 30, 60, 60})) << bad;
    }
}

// Per-language lists a file leaves out or gives empty answer the default; the two plain
// fields answer the file's value, 0 when it has none.
TEST_F(WebConfigTest, AFileWithoutAValueAnswersTheDefaultForPerLanguageFields) {
    // An empty list, a null and a missing key all lead to the same defaults, 3, 3, 20 and 180. The
    // launch values and the reload times are expected as 0 instead, not as their 5, 15 and 240
    // from before a file.
    EXPECT_EQ(Load(File(R"({"insteRateGameEnd": [], "ratioVideoReward": null, "shareURL": []})")), 1);
    EXPECT_TRUE(config.Loaded());
    EXPECT_EQ(Getters(), (std::vector<int>{3, 3, 20, 180, 0, 0, 0, 0}));
    EXPECT_EQ(Orders(), kDefaultOrders);
    EXPECT_EQ(config.GetShareURL(), "https://config.test/s/?u=24");
}

TEST(WebConfigOrderList, ParsesThePickedTextAndKeepsTheListWhenThereIsNone) {
    using Texts = WebConfigData::Texts;
    // An empty optional stands for a key the file does not have, which is a different case from a
    // list without texts.
    struct Case {
        Texts texts;
        bool isJP;
        std::vector<int> expected;
    };
    // No case parses to {1, 2}, so this start value tells an untouched list from one that was
    // replaced or emptied.
    const std::vector<int> before{1, 2};
    // Entries that are not whole numbers are dropped one by one: "6,,word,9" gives 6 and 9. Blanks
    // around a number, a leading plus, negative numbers and repeats are accepted. In the long
    // mixed text only 7 remains, because 99999999999 does not fit an int and the others have stray
    // characters. With three texts English still takes the second.
    const Case cases[] = {
        {Texts{{"7"}}, true, {7}},
        {Texts{{"7"}}, false, {7}},
        {Texts{{"6,7", "7"}}, true, {6, 7}},
        {Texts{{"6,7", "7"}}, false, {7}},
        {Texts{{"6,,word,9"}}, false, {6, 9}},
        {Texts{{" 6 ,\t+7 , -1"}}, false, {6, 7, -1}},
        {Texts{{"6,6,7"}}, false, {6, 6, 7}},
        {Texts{{"99999999999,7,6x,0x6,+-6,6.0"}}, false, {7}},
        {Texts{{"no numbers"}}, false, {}},
        {Texts{{""}}, false, {}},
        {Texts{{"6", "7", "9"}}, false, {7}},
        {Texts{std::vector<std::string>{}}, false, before},
        {std::nullopt, true, before},
    };
    for (const Case& c : cases) {
        // SetAdOrderList changes the list it is given, so each case starts from a fresh copy.
        std::vector<int> list = before;
        WebConfig::SetAdOrderList(list, c.texts, c.isJP);
        // The empty list is tested before front() is called, which would be undefined on it.
        std::string shown = c.texts ? (c.texts->empty() ? "[]" : c.texts->front()) : "none";
        EXPECT_EQ(list, c.expected) << shown << (c.isJP ? " (ja)" : " (en)");
    }
}

TEST_F(WebConfigTest, AFileWithoutAnOrderKeepsThatListAndAnOrderWithoutNumbersEmptiesIt) {
    // Three rules meet here: "7" replaces the rect list, "none" is a text without numbers and
    // empties the inste list, and a list without texts leaves the reward order at its default. The
    // banner key is absent and keeps its default as well.
    EXPECT_EQ(Load(File(R"({"adOrderRect2": ["7"], "adOrderInste2": ["none"], "adOrderReward2": []})")), 1);
    EXPECT_EQ(Orders(), (std::vector<std::vector<int>>{{6, 7}, {7}, {}, {6, 7, 9}}));
    // A second file without the keys keeps the first file's lists.
    EXPECT_EQ(Load(File("{}")), 1);
    EXPECT_EQ(Orders(), (std::vector<std::vector<int>>{{6, 7}, {7}, {}, {6, 7, 9}}));
}

TEST_F(WebConfigTest, LoadingHoldsWhileTheRequestRunsAndOnlyTheLastCallbackHearsTheEnd) {
    ASSERT_EQ(Load(File(R"({"insteRateGameEnd": [6]})")), 1);
    ASSERT_TRUE(config.Loaded());

    // Five polls keep the request open over the two frames below, so the state in the middle of a
    // load can be checked.
    transport->pollsUntilDone = 5;
    transport->answers.push_back(File(R"({"insteRateGameEnd": [7]})"));
    std::vector<std::string> seen;
    auto record = [&](const char* who) {
        // The entry is composed when the callback runs, so it records what a caller would see at
        // that moment. "second idle 7" means that loading had ended and the new value was in place
        // before the call.
        return [&seen, this, who] {
            seen.push_back(std::string(who) + (config.Loading() ? " loading " : " idle ") +
                           std::to_string(config.GetInsteRateGameEnd()));
        };
    };
    caller.StartCoroutine(config.ConnectConfigFile(record("first")));
    Frames(2);
    EXPECT_TRUE(config.Loading());
    EXPECT_FALSE(config.Loaded()) << "false again while a new request runs";
    EXPECT_EQ(config.GetInsteRateGameEnd(), 6) << "the last file answers meanwhile";
    // A second load while the first runs sends nothing and takes over its callback.
    caller.StartCoroutine(config.ConnectConfigFile(record("second")));
    // One GET belongs to the load at the top of the test and one to the running request; the
    // second caller adds none.
    EXPECT_EQ(transport->gets.size(), 2u);
    Frames(10);
    EXPECT_EQ(seen, std::vector<std::string>{"second idle 7"});
    EXPECT_TRUE(config.Loaded());
    EXPECT_EQ(transport->gets.size(), 2u);
}

TEST_F(WebConfigTest, TwoLoadsInOneFrameSendOneRequestAndOnlyTheSecondCallbackRuns) {
    // Only one answer is queued, for the single request expected. A second request would show in
    // the count of GETs.
    transport->answers.push_back(File("{}"));
    int first = 0, second = 0;
    caller.StartCoroutine(config.ConnectConfigFile([&] { ++first; }));
    caller.StartCoroutine(config.ConnectConfigFile([&] { ++second; }));
    Frames(5);
    EXPECT_EQ(transport->gets.size(), 1u);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(WebConfigTest, ACallbackMayStartTheNextLoadAtOnce) {
    // Each load takes one answer, so two failures and a good file mean three loads and three
    // callbacks.
    transport->answers = {Failure(), Failure(), File("{}")};
    int calls = 0;
    // The function is a named std::function so that it can pass itself on. It is captured by
    // reference and must stay alive until the frames below have run.
    std::function<void()> retry = [&] {
        ++calls;
        // This works only if the loader has finished its load before it calls back. Otherwise the
        // new load would join the old one and send nothing, and the GETs would stop at 1.
        if (config.Error()) caller.StartCoroutine(config.ConnectConfigFile(retry));
    };
    caller.StartCoroutine(config.ConnectConfigFile(retry));
    Frames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(transport->gets.size(), 3u);
    EXPECT_TRUE(config.Loaded());
}

TEST_F(WebConfigTest, ACallerThatGoesMidRequestCancelsItAndTheNextLoadSendsAgain) {
    // A hundred polls keep the request open well past the two frames that follow.
    transport->pollsUntilDone = 100;
    int calls = 0;
    caller.StartCoroutine(config.ConnectConfigFile([&] { ++calls; }));
    Frames(2);
    ASSERT_TRUE(config.Loading());
    // No frame runs between the stop and the checks, so the cancel and the end of Loading() must
    // happen within this call.
    caller.StopAllCoroutines();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(config.Loading());
    // More frames pass than the request had polls left, so one still being polled would have
    // answered by now.
    Frames(200);
    EXPECT_EQ(calls, 0);

    transport->pollsUntilDone = 1;
    EXPECT_EQ(Load(File("{}")), 1);
    // The cancelled request counts as the first GET. The second shows that the loader did not stay
    // stuck waiting for it.
    EXPECT_EQ(transport->gets.size(), 2u);
    EXPECT_TRUE(config.Loaded());
}

TEST_F(WebConfigTest, ALoaderThatGoesMidRequestNeverCallsItsCaller) {
    transport->pollsUntilDone = 100;
    int calls = 0;
    // The caller sits on another object, so its coroutine is not stopped just because the loader's
    // object changes.
    engine::GameObject& other = world.CreateGameObject("Caller");
    Caller& outside = other.AddComponent<Caller>();
    outside.StartCoroutine(config.ConnectConfigFile([&] { ++calls; }));
    Frames(2);
    // The transport goes with its loader, so the fixture's transport pointer must not be used
    // after this. The cancel count lives in the fixture and can still be read.
    world.Destroy(config);
    Frames(200);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(WebConfig::Instance(world), nullptr);
}

TEST_F(WebConfigTest, NewSettingsOrTransportDropTheRunningRequestUnanswered) {
    transport->pollsUntilDone = 100;
    int calls = 0;
    caller.StartCoroutine(config.ConnectConfigFile([&] { ++calls; }));
    Frames(2);
    config.SetSettings(WebRequestSettings{"https://other.test", "hd01", "tl234567"});
    // The old request is dropped inside SetSettings, before another frame, so an answer from the
    // old host cannot be taken for one from the new host.
    EXPECT_FALSE(config.Loading());
    EXPECT_EQ(cancels, 1);
    Frames(200);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(config.configURL(), "https://other.test/ap/adorder/6041.txt");
}

TEST_F(WebConfigTest, IsTheWorldsServiceAndKnowsWhetherItCanAskAHost) {
    EXPECT_EQ(WebConfig::Instance(world), &config);
    EXPECT_TRUE(config.CanConnect());
    struct Case {
        std::optional<WebRequestSettings> settings;
        bool transport;
        bool can;
        std::string url;
        std::string share;  ///< the built-in share link
    };
    // Without a transport the addresses are still built, but no connection is possible. Plain http
    // to a host other than loopback leaves both addresses empty. A host ending in the reserved
    // .invalid keeps its file address but gets no share link, whatever its letter case and even
    // with a trailing dot. Only the ending counts, so invalid.example passes. A configuration host
    // of its own decides alone, even beside a game server under .invalid.
    const Case cases[] = {
        {WebRequestSettings{"https://config.test", "hd01", "tl234567"}, false, false,
         "https://config.test/ap/adorder/6041.txt", "https://config.test/s/?u=24"},
        {std::nullopt, true, false, "", ""},
        {WebRequestSettings{"http://game.example", "hd01", "tl234567"}, true, false, "", ""},
        {WebRequestSettings{"https://game-server.invalid", "hd01", "tl234567"}, true, false,
         "https://game-server.invalid/ap/adorder/6041.txt", ""},
        {WebRequestSettings{"https://game.example", "hd01", "tl234567", "https://cfg.INVALID."}, true, false,
         "https://cfg.INVALID./ap/adorder/6041.txt", ""},
        {WebRequestSettings{"https://game.invalid", "hd01", "tl234567", "http://127.0.0.1:8080"}, true, true,
         "http://127.0.0.1:8080/ap/adorder/6041.txt", "http://127.0.0.1:8080/s/?u=24"},
        {WebRequestSettings{"https://invalid.example:8443", "hd01", "tl234567"}, true, true,
         "https://invalid.example:8443/ap/adorder/6041.txt", "https://invalid.example:8443/s/?u=24"},
    };
    for (const Case& c : cases) {
        // The loaders from earlier rounds stay in the world, so the last check of each round is
        // made with more and more rivals present.
        WebConfig& loader = world.CreateGameObject("Other").AddComponent<WebConfig>();
        loader.SetSettings(c.settings);
        if (c.transport) loader.SetTransport(std::make_unique<FileTransport>());
        EXPECT_EQ(loader.CanConnect(), c.can) << c.url;
        EXPECT_EQ(loader.configURL(), c.url);
        EXPECT_EQ(loader.GetShareURL(), c.share) << c.url;
        EXPECT_EQ(WebConfig::Instance(world), &config) << "the first loader stays the service";
    }
    // The flag selects the other file name; the addresses above use the one without the letter.
    EXPECT_EQ(WebConfig::ConfigFileName(true), "6041A.txt");

    // Without settings a load fails at once, on the next frame, and sends nothing.
    config.SetSettings(std::nullopt);
    EXPECT_EQ(config.GetShareURL(), "");
    // The transport is still set, so the missing settings alone cause the failure. The queued
    // answer is never taken, as the empty list of GETs shows.
    EXPECT_EQ(Load(File("{}")), 1);
    EXPECT_TRUE(config.Error());
    EXPECT_TRUE(transport->gets.empty());
}

TEST(WebConfigHost, FollowsTheGameServerUnlessTheSettingsNameItsOwn) {
    testutil::TempDir dir;
    engine::World world;
    // With this folder as the resource root, Load reads the online.json that write() puts there,
    // and each write replaces the one before.
    world.resources().SetRoot(dir.path());
    auto write = [&](const std::string& text) { std::ofstream(dir.path() / "online.json") << text; };
    // This is a fragment without braces, so each text below can put its hosts in front of the same
    // two keys.
    const std::string keys = R"("keyForHashHead": "abcd", "keyForHashTail": "abcdefgh")";

    write(R"({"serverHost": "https://game.example", )" + keys + "}");
    auto s = WebRequestSettings::Load(world.resources(), std::string("http://127.0.0.1:4000/"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ConfigHost(), "http://127.0.0.1:4000") << "the configuration moves with the server";

    write(R"({"serverHost": "https://game.example", "configHost": "https://cfg.example/", )" + keys + "}");
    s = WebRequestSettings::Load(world.resources(), std::string("http://127.0.0.1:4000"));
    ASSERT_TRUE(s);
    // The address passed in replaces only the game server when the file has a configHost of its
    // own.
    EXPECT_EQ(s->serverHost, "http://127.0.0.1:4000");
    EXPECT_EQ(s->ConfigHost(), "https://cfg.example") << "a host of its own stays";
    // Without an address passed in, both hosts come from the file.
    s = WebRequestSettings::Load(world.resources());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ConfigHost(), "https://cfg.example");

    // The configuration host follows the game server's rules: https, or http on loopback only.
    for (const char* host : {R"("http://cfg.example")", R"("https://cfg.example/ap/")", "7", R"("ftp://127.0.0.1")"}) {
        // The game server is valid each time, so a bad configHost alone makes Load return nothing.
        // The four fail for plain http to a remote host, a path after the host, a number instead
        // of a text, and a scheme that is not allowed even on loopback.
        write(R"({"serverHost": "https://game.example", "configHost": )" + std::string(host) + ", " + keys + "}");
        EXPECT_FALSE(WebRequestSettings::Load(world.resources())) << host;
    }
}

}  // namespace
}  // namespace game
