// The HTTP transport and the request layer on it, against a misbehaving server in
// this process: every fault ends a call in exactly one callback without a record
// while the frame loop runs on; bodies are capped, redirects not followed,
// connections reused, and cancelled or abandoned requests never come back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "FaultServer.h"
#include "engine/core/World.h"
#include "game/online/CurlWebTransport.h"
#include "game/online/MyWebRequest.h"

namespace game {
namespace {

using test::FaultServer;
using test::TickUntilEachCalled;
using Clock = std::chrono::steady_clock;

// Pumps and polls one request, as the frame loop does, until it ends or `limit` passes.
std::optional<WebResponse> Await(CurlWebTransport& t, WebRequestHandle h, std::chrono::seconds limit) {
    // An empty result here means the limit passed with the request still unanswered, so callers
    // assert on it before reading the response. Time is taken from the steady clock, which changes
    // to the system time do not move.
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        t.Pump();
        if (auto r = t.Poll(h)) return r;
        // A pause of 1 ms between rounds keeps the loop from spinning while the server works.
        usleep(1000);
    }
    return std::nullopt;
}

TEST(CurlWebTransport, PostsAndGetsOverOneReusedConnection) {
    FaultServer server(FaultServer::Mode::kGoodJson);
    ASSERT_NE(server.port(), 0);
    CurlWebTransport t;
    ASSERT_TRUE(t.IsReady());
    // Each call is awaited before the next starts. Requests in flight together could need several
    // connections, and the count of 1 below would no longer show reuse. Rounds 0 and 1 post, round
    // 2 gets, so reuse is checked across both methods.
    for (int i = 0; i < 3; ++i) {
        const WebRequestHandle h = i == 2 ? t.GetFile(server.base() + "/ap/adorder/1a.txt", 5)
                                          : t.PostForm(server.base() + "/ap/golf/api/x.php", "a=1&ck=2", 5);
        ASSERT_TRUE(h.IsValid());
        const auto r = Await(t, h, std::chrono::seconds(5));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->ok) << r->error;
        EXPECT_EQ(r->body, R"({"errcd":0,"score":7})");
    }
    EXPECT_EQ(server.connections(), 1) << "the connection is kept between calls";
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"POST /ap/golf/api/x.php HTTP/1.1", "POST /ap/golf/api/x.php HTTP/1.1",
                                        "GET /ap/adorder/1a.txt HTTP/1.1"}));
    EXPECT_EQ(t.pendingCount(), 0);
}

TEST(CurlWebTransport, ShortTimeOutsCancelsAndUnknownSchemesEndAsFailures) {
    FaultServer silent(FaultServer::Mode::kNeverAnswers);
    CurlWebTransport t;
    // The time-out is in seconds and may be a fraction. The 30 s of the next request is far longer
    // than this test should take, so that one ends by Cancel and not by its own time-out.
    const WebRequestHandle timed = t.PostForm(silent.base() + "/a", "x=1", 0.3);
    const WebRequestHandle cancelled = t.PostForm(silent.base() + "/b", "x=1", 30);
    const WebRequestHandle fileUrl = t.GetFile("file:///etc/hostname", 5);
    const WebRequestHandle ftpUrl = t.PostForm("ftp://127.0.0.1:1/x", "x=1", 5);
    // Upper case and a trailing dot are both valid ways to write a host name, so the check for
    // reserved hosts has to match this spelling too.
    const WebRequestHandle reserved = t.PostForm("https://game-server.INVALID./ap/golf/api/x.php", "x=1", 5);
    t.Cancel(cancelled);
    // Five requests were started and one cancelled, which leaves 4: a cancelled request stops
    // counting at once, before any pump.
    EXPECT_EQ(t.pendingCount(), 4);

    const auto r = Await(t, timed, std::chrono::seconds(5));
    ASSERT_TRUE(r) << "a 0.3 s time-out ends the request";
    EXPECT_FALSE(r->ok);
    EXPECT_FALSE(r->error.empty());
    t.Pump();
    // Polled without waiting, because Pump drives all requests of the transport and Await has
    // already pumped this one along with the timed request.
    const auto noLookup = t.Poll(reserved);
    ASSERT_TRUE(noLookup) << "a reserved .invalid host ends at the first pump, before any lookup";
    EXPECT_FALSE(noLookup->ok);
    EXPECT_NE(noLookup->error.find(".invalid"), std::string::npos) << noLookup->error;
    for (WebRequestHandle h : {fileUrl, ftpUrl}) {
        if (!h.IsValid()) continue;  // refused at the start is as good as failing
        const auto other = Await(t, h, std::chrono::seconds(5));
        ASSERT_TRUE(other);
        EXPECT_FALSE(other->ok);
        EXPECT_TRUE(other->body.empty());
    }
    const auto gone = t.Poll(cancelled);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(gone->ok) << "a cancelled handle answers a failure, never its result";
    EXPECT_EQ(t.pendingCount(), 0);
}

TEST(CurlWebTransport, ATransportDestroyedWithRequestsInFlightReleasesThem) {
    FaultServer silent(FaultServer::Mode::kNeverAnswers);
    {
        // The inner scope destroys the transport while the server is still alive and holding its
        // answers back, so none of the eight requests can have finished first.
        CurlWebTransport t;
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(t.PostForm(silent.base() + "/a", "x=1", 30).IsValid());
        // About 20 ms of pumping lets the requests get as far as the network; without it the
        // destructor would only meet requests that had not begun.
        for (int i = 0; i < 20; ++i) {
            t.Pump();
            usleep(1000);
        }
        EXPECT_EQ(t.pendingCount(), 8);
    }
    EXPECT_GE(silent.connections(), 1);
}

// Each fault gets its own server and its own request component in one World; all calls
// are in flight together, so the slowest (the time-out) bounds the test at about 10 s.
TEST(MyWebRequestFaults, EveryFaultEndsInOneCallbackWithoutARecordWhileFramesRunOn) {
    struct Case {
        const char* name;
        FaultServer::Mode mode;
    };
    // The order matters: the byte checks at the end pick the two 100 MB cases as servers[3] and
    // servers[4]. A case inserted before them shifts those indexes.
    const Case cases[] = {
        {"never answers", FaultServer::Mode::kNeverAnswers},
        {"HTTP 500", FaultServer::Mode::kStatus500},
        {"closes mid-body", FaultServer::Mode::kClosesMidBody},
        {"100 MB announced", FaultServer::Mode::kHugeAnnounced},
        {"100 MB chunked", FaultServer::Mode::kHugeChunked},
        {"invalid JSON", FaultServer::Mode::kInvalidJson},
        {"wrong JSON types", FaultServer::Mode::kWrongTypes},
        {"redirect to another host", FaultServer::Mode::kRedirect},
    };
    constexpr int kCases = static_cast<int>(std::size(cases));
    FaultServer elsewhere(FaultServer::Mode::kGoodJson);
    // Declared before the world, so the servers outlive the components and their transports when
    // the test ends.
    std::vector<std::unique_ptr<FaultServer>> servers;
    engine::World world;
    int calls[kCases] = {};
    bool record[kCases] = {};
    for (int i = 0; i < kCases; ++i) {
        servers.push_back(std::make_unique<FaultServer>(cases[i].mode));
        ASSERT_NE(servers.back()->port(), 0);
        servers.back()->redirectTo = "http://localhost:" + std::to_string(elsewhere.port()) + "/ap/golf/api/x.php";
        auto& web = world.CreateGameObject(cases[i].name).AddComponent<MyWebRequest>();
        web.SetSettings(WebRequestSettings{servers.back()->base(), "hd01", "tl234567"});
        web.SetTransport(std::make_unique<CurlWebTransport>());
        // The index is captured by value because the callback runs after the loop has moved on;
        // the arrays are captured by reference and must outlive the ticking. The data pointer is
        // only compared with null, not kept.
        web.CheckAlive([&, i](const WebRequestData* d) {
            ++calls[i];
            record[i] = d != nullptr;
        });
    }
    // The 25 s limit leaves ample room above the slowest case, and reaching it shows up below as a
    // count of 0.
    const int frames = TickUntilEachCalled(world, calls, std::chrono::seconds(25));
    for (int i = 0; i < kCases; ++i) {
        SCOPED_TRACE(cases[i].name);
        // Exactly 1 catches a second callback as well as a missing one.
        EXPECT_EQ(calls[i], 1);
        EXPECT_FALSE(record[i]);
    }
    // A frame loop that waited on the network would have run a handful of frames in 10 s.
    EXPECT_GT(frames, 500);
    EXPECT_TRUE(elsewhere.requests().empty()) << "the redirect was followed";
    // 16LL << 20 is 16,777,216 bytes, well below 100 MB, yet it leaves room for data already sent
    // when the client gives up.
    EXPECT_LT(servers[3]->bytesSent(), 16LL << 20) << "the announced 100 MB were read";
    EXPECT_LT(servers[4]->bytesSent(), 16LL << 20) << "the chunked 100 MB were read";
}

TEST(MyWebRequestFaults, DestroyingTheComponentMidCallNeverCallsBack) {
    FaultServer silent(FaultServer::Mode::kNeverAnswers);
    engine::World world;
    auto& web = world.CreateGameObject("AppManager").AddComponent<MyWebRequest>();
    web.SetSettings(WebRequestSettings{silent.base(), "hd01", "tl234567"});
    web.SetTransport(std::make_unique<CurlWebTransport>());
    int calls = 0;
    // The five calls share one counter, so a single late callback from any of them fails the test.
    for (int i = 0; i < 5; ++i) web.GetRank(100, [&calls](const WebRequestData*) { ++calls; });
    // Ticks until the server has seen all five requests, or for 20 frames (about 100 ms), so that
    // the component is destroyed while calls are under way.
    for (int i = 0; i < 20 && silent.requests().size() < 5; ++i) {
        world.Tick(1.0 / 60);
        usleep(5000);
    }
    world.Destroy(web.gameObject());
    // Ten more frames give a late callback the chance to show itself. The reference web must not
    // be used from here on.
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
