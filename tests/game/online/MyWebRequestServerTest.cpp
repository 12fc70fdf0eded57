// The request layer over HTTP against the real kelvarin-server on a loopback port
// with a temporary database: the seven operations as the game sends them, read
// back through the game's own record and, where the answer does not show it,
// from the server's database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "ServerProcess.h"
#include "engine/core/World.h"
#include "game/online/CurlWebTransport.h"
#include "game/online/MyWebRequest.h"
#include "game/player/EscapedText.h"

namespace game {
namespace {

using server::test::ServerProcess;

// Runs each test against its own server process and its own world. server_ is declared first and
// so destroyed last, after the world and the component that talks to it; web_ refers to a
// component owned by world_ and must be declared after it.
class MyWebRequestServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start({}, &error)) << error;
        // The port is known only once Start has succeeded, so the settings have to come after it.
        web_.SetSettings(WebRequestSettings{"http://127.0.0.1:" + std::to_string(server_.port()), ServerProcess::kHead,
                                            ServerProcess::kTail});
        ASSERT_TRUE(web_.hasSettings());
        web_.SetTransport(std::make_unique<CurlWebTransport>());
        web_.SetDevice({"Linux 6.1.0-test", "Test Box 3", true});
    }

    // Makes a call through `start` and runs frames until its callback; the record, if any.
    template <class Start>
    std::optional<WebRequestData> Call(Start start) {
        // Copies the record inside the callback, so the result does not depend on how long the
        // pointer stays valid. The empty optional stands for a null record, and the count check
        // tells that case from a callback that did not come within the limit.
        int calls = 0;
        std::optional<WebRequestData> got;
        start([&](const WebRequestData* d) {
            ++calls;
            if (d) got = *d;
        });
        // 12 seconds is longer than the 10 second timeout the requests carry, so a timed-out
        // request still reports through its callback before this loop gives up.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(12);
        while (calls == 0 && std::chrono::steady_clock::now() < end) Frame();
        EXPECT_EQ(calls, 1);
        return got;
    }
    // The short sleep gives the server and the network real time to work; ticking alone would only
    // burn frames.
    void Frame() {
        world_.Tick(1.0 / 60);
        usleep(1000);
    }

    // One value from the server's SQLite file; nullopt on a shared database (not a file).
    std::optional<std::string> Query(const std::string& sql) { return server_.QuerySqlite(sql); }

    ServerProcess server_;
    engine::World world_;
    MyWebRequest& web_ = world_.CreateGameObject("AppManager").AddComponent<MyWebRequest>();
};

TEST_F(MyWebRequestServerTest, ANewPlayerScoresRanksAndAppearsInTheList) {
    const auto created = Call([&](auto cb) { web_.GetNewUserID(cb); });
    ASSERT_TRUE(created);
    ASSERT_EQ(created->errcd, 0);
    ASSERT_TRUE(created->userid && !created->userid->empty());
    const std::string uid = *created->userid;
    // The stored row can be read only from a private SQLite file. The final 1 is the `true` given
    // to SetDevice in SetUp.
    if (!ServerProcess::SharedDatabase()) {
        EXPECT_EQ(Query("SELECT os || '|' || device || '|' || lang_jp FROM players WHERE userid = " + uid),
                  "Linux 6.1.0-test|Test Box 3|1");
    }

    const auto other = Call([&](auto cb) { web_.GetNewUserID(cb); });
    ASSERT_TRUE(other && other->userid);
    EXPECT_NE(*other->userid, uid);
    // A second player with a higher score makes the later rank and list order meaningful: 9000
    // comes first and 4567 second.
    ASSERT_EQ(Call([&](auto cb) { web_.SendScore(*other->userid, 9000, cb); })->errcd, 0);

    const auto sent = Call([&](auto cb) { web_.SendScore(uid, 4567, cb); });
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->errcd, 0);
    EXPECT_EQ(sent->score, 4567);

    const auto rank = Call([&](auto cb) { web_.GetRank(4567, cb); });
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->errcd, 0);
    EXPECT_EQ(rank->userrank, 2);

    // -1 asks for the list without a score, and 4567 passes the player's own; both must give the
    // same two rows. The scores are in descending order, so the last user id belongs to the 4567
    // player.
    for (int score : {-1, 4567}) {
        SCOPED_TRACE(score);
        const auto list = Call([&](auto cb) { web_.GetRankList(0, 10, score, cb); });
        ASSERT_TRUE(list);
        EXPECT_EQ(list->errcd, 0);
        ASSERT_TRUE(list->list_score && list->list_userid && list->list_username);
        EXPECT_EQ(*list->list_score, (std::vector<int>{9000, 4567}));
        EXPECT_EQ(list->list_userid->back(), std::stoi(uid));
    }

    web_.SendLoginLog(uid, 12, 3, 7, 15);
    const auto alive = Call([&](auto cb) { web_.CheckAlive(cb); });
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->errcd, 0);
    // The login log has no callback, so the test polls the table for up to 200 frames. On a shared
    // database Query gives nullopt, value_or turns it into "1" and the wait ends at once, as does
    // the check below.
    for (int i = 0; i < 200 && Query("SELECT count(*) FROM logins").value_or("1") == "0"; ++i) Frame();
    if (auto login = Query("SELECT play_cnt || ',' || tickets || ',' || level_clear || ',' || stars FROM logins "
                           "WHERE userid = " +
                           uid)) {
        EXPECT_EQ(*login, "12,3,7,15");
    }
}

TEST_F(MyWebRequestServerTest, AJapaneseLeaderboardNameRoundTripsAndAnEmptyOneClearsIt) {
    const auto created = Call([&](auto cb) { web_.GetNewUserID(cb); });
    ASSERT_TRUE(created && created->userid);
    const std::string uid = *created->userid;
    ASSERT_EQ(Call([&](auto cb) { web_.SendScore(uid, 321, cb); })->errcd, 0);

    // Mixes multi-byte characters with a space and the characters that have a meaning in a form
    // body, so an encoding slip on either side would change the name that comes back.
    const std::string name = "ゴルフ 太郎 &=+%";
    const auto stored = Call([&](auto cb) { web_.EntryLBName(uid, name, cb); });
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->errcd, 0);
    ASSERT_TRUE(stored->lbname);
    EXPECT_EQ(EscapedText::Unescape(*stored->lbname), name);
    const auto list = Call([&](auto cb) { web_.GetRankList(0, 10, -1, cb); });
    ASSERT_TRUE(list && list->list_username);
    // Only the player made in this test has a score, so the list holds exactly one name.
    ASSERT_EQ(list->list_username->size(), 1u);
    EXPECT_EQ(EscapedText::Unescape(list->list_username->front()), name);

    const auto erased = Call([&](auto cb) { web_.EntryLBName(uid, "", cb); });
    ASSERT_TRUE(erased);
    EXPECT_EQ(erased->errcd, 0);
    // A missing name and an empty one both count as cleared.
    EXPECT_EQ(EscapedText::Unescape(erased->lbname.value_or("")), "");
}

TEST_F(MyWebRequestServerTest, RefusalsAndAStoppedServerReachTheCallbackOnce) {
    // No player with this id was created, so the server refuses the score. A refusal still arrives
    // as a record, with a nonzero errcd, unlike the two failures below.
    const auto unknown = Call([&](auto cb) { web_.SendScore("999999", 10, cb); });
    ASSERT_TRUE(unknown) << "a refusal of a well-formed call is a record";
    EXPECT_NE(unknown->errcd, 0);

    // The server answers a forged check value with an HTTP error status: no record.
    web_.SetSettings(WebRequestSettings{"http://127.0.0.1:" + std::to_string(server_.port()), "xxxx", "yyyyyyyy"});
    EXPECT_FALSE(Call([&](auto cb) { web_.CheckAlive(cb); }));

    // With the server gone the transport itself fails; Call still checks that the callback comes
    // once, now without a record.
    server_.Stop();
    EXPECT_FALSE(Call([&](auto cb) { web_.CheckAlive(cb); }));
}

}  // namespace
}  // namespace game
