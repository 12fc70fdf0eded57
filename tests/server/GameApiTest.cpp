/*
 * Drives the game's server interface in process: requests are signed as the game signs them,
 * handed to GameApi, and judged by the answer and by what the SQLite store then holds. The fixture
 * owns a store in a test folder, a clock that moves when a test moves it, and a counter for fresh
 * "rand" values. Players are made through the same requests as in the game. The tests cover
 * ranking and its pages, names, refused requests, the check value with its replay window, and the
 * rate limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "ServerTestDir.h"
#include "game/online/CheckValue.h"
#include "server/api/GameApi.h"
#include "server/storage/SqliteStorage.h"

namespace server {
namespace {

using Fields = std::vector<game::ParamsKeyAndValue>;

constexpr const char* kHead = "HdKy";
constexpr const char* kTail = "TailKey8";

class GameApiTest : public ::testing::Test {
protected:
    // Tests start with default settings and no rate limits; one that needs limits calls Open again
    // with its own.
    void SetUp() override { Open(ApiSettings{}); }

    // The old api goes first because it works on the store by reference. The store is opened once
    // and then kept, so players made before a second Open are still there.
    void Open(ApiSettings settings, bool limitsOff = true) {
        api_.reset();
        if (!storage_) {
            std::string error;
            storage_ = SqliteStorage::Open(dir_ / "test.sqlite3", error);
            ASSERT_TRUE(storage_) << error;
        }
        settings.keyForHashHead = kHead;
        settings.keyForHashTail = kTail;
        // A rate of zero switches a limit off. Without this, tests that send hundreds of requests
        // from one address at a standing clock would run into it.
        if (limitsOff) settings.addressPerMinute = settings.userPerMinute = 0;
        // The clock is a callback that reads nowMs_ at each call, so a test moves time by adding
        // to the field, with no need to build the api again.
        api_ = std::make_unique<GameApi>(*storage_, settings, [this] { return nowMs_; });
    }

    // Builds a UUID-shaped text from a counter, so no two requests of a test share a value and
    // none is taken for a replay by accident. The first one is
    // 00000001-0001-4123-8456-000000001eef, where the last group is n times 7919 in hex.
    std::string NextRand() {
        char text[37];
        const unsigned n = ++randCount_;
        snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%012llx", n, n & 0xffff, 0x123, 0x456,
                 static_cast<unsigned long long>(n) * 7919);
        return text;
    }

    // The fields as the game sends them: then "rand", then "ck" over all of them.
    Fields Signed(Fields fields) {
        fields.push_back({"rand", NextRand()});
        // Computed after "rand" was added and before "ck" is, so it covers the former and not
        // itself. Adding a field after this line would make the server refuse the request.
        const std::string ck = game::CheckValue::Compute(fields, kHead, kTail);
        fields.push_back({"ck", ck});
        return fields;
    }

    // Signs anew on each call, so the same fields can be sent twice without being a replay. Tests
    // that alter or repeat a signed request use Signed and Handle directly.
    ApiAnswer Call(const std::string& endpoint, Fields fields, const std::string& from = "10.0.0.1") {
        return api_->Handle(endpoint, Signed(std::move(fields)), from);
    }

    // Registers a player and then, if asked, sends a score and a name as requests of their own.
    // These count towards the rate limits when a test has them on. Without a score the player
    // exists but is not ranked.
    int64_t NewPlayer(std::optional<int32_t> score = std::nullopt, const std::string& name = "") {
        const ApiAnswer a = Call("newuid.php", {{"os", "Linux"}, {"dvname", "test"}, {"lang_jp", "0"}});
        EXPECT_EQ(a.errcd(), 0) << a.body.dump();
        // The id arrives as text in the JSON, so it is converted here.
        const int64_t id = std::stoll(a.body.at("userid").get<std::string>());
        if (score) {
            EXPECT_EQ(Call("entryrank.php", {{"diu", std::to_string(id)}, {"score", std::to_string(*score)}}).errcd(),
                      0);
        }
        if (!name.empty()) {
            EXPECT_EQ(Call("updatelbname.php", {{"diu", std::to_string(id)}, {"lbname", name}}).errcd(), 0);
        }
        return id;
    }

    // The store's whole export as text. Comparing two of them shows whether a request changed
    // anything that is exported, without naming the tables.
    std::string Snapshot() {
        std::ostringstream out;
        EXPECT_TRUE(storage_->Export(out));
        return out.str();
    }

    template <class T>
    static std::vector<T> List(const ApiAnswer& a, const char* key) {
        // A missing key or a value of another type throws here, which fails the test instead of
        // giving an empty list.
        return a.body.at(key).get<std::vector<T>>();
    }

    // The order matters at the end of a test: members are destroyed in reverse, so the api goes
    // before the store it refers to, and the store before the folder that holds its file.
    test::ServerTestDir dir_;
    std::unique_ptr<SqliteStorage> storage_;
    std::unique_ptr<GameApi> api_;
    int64_t nowMs_ = 1'000'000;
    unsigned randCount_ = 0;
};

TEST_F(GameApiTest, RanksAreCompetitionRanksOverBestScores) {
    // The initialisers run from left to right, so the ids rise from a to e. The order expected
    // among ties below rests on that.
    const int64_t a = NewPlayer(900), b = NewPlayer(800), c = NewPlayer(900), d = NewPlayer(700), e = NewPlayer(800);
    NewPlayer();  // never sent a score: not ranked
    const ApiAnswer lower = Call("entryrank.php", {{"diu", std::to_string(a)}, {"score", "100"}});
    EXPECT_EQ(lower.errcd(), 0);
    EXPECT_EQ(lower.body.at("score"), 900) << "a lower score never replaces the best";

    // A rank is one more than the number of players with a higher score. For 800 the two 900s are
    // ahead, giving 3; for 750 four are ahead, giving 5; for 0 all five ranked players are, giving
    // 6, and the one without a score is left out.
    const std::pair<int, int> ranks[] = {{301000, 1}, {900, 1}, {899, 3}, {800, 3}, {750, 5}, {700, 5}, {0, 6}};
    for (const auto& [score, rank] : ranks) {
        const ApiAnswer r = Call("getrank.php", {{"score", std::to_string(score)}});
        EXPECT_EQ(r.errcd(), 0);
        EXPECT_EQ(r.body.at("userrank"), rank) << "score " << score;
    }
    const ApiAnswer top = Call("getranklist.php", {{"page", "0"}, {"limit", "100"}, {"score", ""}});
    ASSERT_EQ(top.errcd(), 0) << top.body.dump();
    EXPECT_EQ(top.body.at("page"), 0);
    EXPECT_EQ(List<int>(top, "list_score"), (std::vector<int>{900, 900, 800, 800, 700}));
    EXPECT_EQ(List<int64_t>(top, "list_userid"), (std::vector<int64_t>{a, c, b, e, d})) << "ties by user id";
    EXPECT_EQ(List<int>(top, "list_rank"), (std::vector<int>{1, 1, 3, 3, 5}));
    EXPECT_EQ(List<std::string>(top, "list_username").size(), 5u);
}

// What the game does with a your-rank page (its leaderboard dialog): rows above the
// player's last row get userrank - 1, - 2, ... upwards; then ties share a rank.
std::vector<int64_t> ClientRanks(const std::vector<int>& scores, int yourScore, int64_t userrank) {
    std::vector<int64_t> ranks(scores.size(), 0);
    if (scores.empty()) return ranks;
    // Looks for the player's last row from the bottom. If the score is not on the page, y stays at
    // the last row, so all rows are considered for numbering from below.
    int64_t y = static_cast<int64_t>(scores.size()) - 1;
    for (int64_t i = y; i >= 0; --i) {
        if (scores[i] == yourScore) {
            y = i;
            break;
        }
    }
    // In the example tested below, 850 has rank 7 and its last row is index 4. The rows above it
    // with a higher score get 6, 5 and 4 going up, so the top row is given 4.
    int64_t t = userrank - 1;
    for (int64_t i = y; i >= 0; --i) {
        if (scores[i] > yourScore) ranks[i] = t--;
    }
    // From here just the top row's number is used and the rest is written again downwards: 4, then
    // 5 and 5 for the tie, then 5 + 2 = 7 twice, then 7 + 2 = 9. One wrong number at the top
    // therefore shifts the whole page.
    int64_t current = ranks[0], shared = 1;
    for (size_t i = 1; i < scores.size(); ++i) {
        if (scores[i] == scores[i - 1]) {
            ranks[i] = current;
            ++shared;
        } else {
            current += shared;
            ranks[i] = current;
            shared = 1;
        }
    }
    return ranks;
}

TEST_F(GameApiTest, ClientRanksFollowTheGamesOwnExample) {
    EXPECT_EQ(ClientRanks({950, 900, 900, 850, 850, 800}, 850, 7), (std::vector<int64_t>{4, 5, 5, 7, 7, 9}));
}

// Every your-rank page, for every score present and some absent, over rankings with
// small and large groups of ties: the page holds the score's row and a row above it,
// is a true slice of the ranking, and lets the game show every row's right rank
// unless the group of ties right above the player is larger than a page.
TEST_F(GameApiTest, YourRankPageHoldsTheScoreARowAboveAndRightRanks) {
    // A fixed seed, and the generator's output is laid down by the standard, so each run builds
    // the same ranking.
    std::mt19937 rng(11);
    std::vector<int> all;
    // Makes the players through the api and keeps the same scores in a plain list, which serves as
    // the independent truth for the checks below.
    auto add = [&](int score, int count) {
        for (int i = 0; i < count; ++i) {
            NewPlayer(score);
            all.push_back(score);
        }
    };
    add(90000, 1);
    add(80000, 7);  // a group larger than the small pages
    // 40 players over twelve scores from 50000 to 51100, which gives small groups of ties by
    // chance.
    for (int i = 0; i < 40; ++i) add(50000 + static_cast<int>(rng() % 12) * 100, 1);
    add(40000, 3);
    add(1000, 12);
    std::sort(all.begin(), all.end(), std::greater<>());
    auto trueRank = [&](int s) { return 1 + std::count_if(all.begin(), all.end(), [&](int x) { return x > s; }); };

    std::vector<int> probes(all.begin(), all.end());
    // Scores nobody has: above the whole ranking, in the gaps between groups, and below the
    // lowest. They must still get a rank and a page.
    probes.insert(probes.end(), {95000, 85000, 60000, 45000, 20000, 999, 0});
    // Sorting comes first because unique removes just neighbouring duplicates.
    std::sort(probes.begin(), probes.end());
    probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
    for (int limit : {1, 2, 3, 5, 8, 20, 100}) {
        for (int s : probes) {
            SCOPED_TRACE("limit " + std::to_string(limit) + " score " + std::to_string(s));
            const ApiAnswer a = Call("getranklist.php",
                                     {{"page", "-1"}, {"limit", std::to_string(limit)}, {"score", std::to_string(s)}});
            ASSERT_EQ(a.errcd(), 0) << a.body.dump();
            EXPECT_GE(a.body.at("page").get<int>(), 1);
            const int64_t userrank = a.body.at("userrank");
            EXPECT_EQ(userrank, trueRank(s));
            const auto scores = List<int>(a, "list_score");
            ASSERT_FALSE(scores.empty());
            ASSERT_LE(scores.size(), static_cast<size_t>(limit));
            // The page must appear as one unbroken run in the sorted scores, so a skipped, doubled
            // or misplaced row is caught unless the scores still read the same.
            const auto at = std::search(all.begin(), all.end(), scores.begin(), scores.end());
            ASSERT_NE(at, all.end()) << "not a slice of the ranking";
            const bool anyoneHasIt = std::count(all.begin(), all.end(), s) > 0;
            const bool holdsIt = std::count(scores.begin(), scores.end(), s) > 0;
            if (anyoneHasIt) {
                EXPECT_TRUE(holdsIt);
            }
            // A page of one row has room for no more than the player's own, and rank 1 has nobody
            // above, so neither can show a higher score.
            if (userrank > 1 && limit > 1) {
                EXPECT_GT(scores.front(), s) << "no row above the player's";
            }
            // Without a higher row ClientRanks leaves the top row at 0 and has nothing to count
            // from, so its ranks are not compared here.
            if (userrank == 1 || limit == 1) continue;
            // The group of ties right above the player's first row.
            const int above = all[static_cast<size_t>(userrank - 2)];
            const auto groupAbove = std::count(all.begin(), all.end(), above);
            // The whole group and the player's row must fit on the page. With seven tied at 80000
            // and a player at rank 9, all seven rows are needed to count from 8 down to the
            // group's true rank of 2; a page of 5 would stop too early, a page of 8 is enough.
            if (groupAbove >= limit) continue;
            const auto ranks = ClientRanks(scores, s, userrank);
            for (size_t i = 0; i < scores.size(); ++i) EXPECT_EQ(ranks[i], trueRank(scores[i])) << "row " << i;
        }
    }
}

TEST_F(GameApiTest, PagesAreCappedAndNumberedFromOne) {
    // 130 different scores, 1000 to 1129, so the row at index i of the ranking has 1129 - i.
    for (int i = 0; i < 130; ++i) NewPlayer(1000 + i);
    const ApiAnswer top = Call("getranklist.php", {{"page", "0"}, {"limit", "500"}, {"score", ""}});
    ASSERT_EQ(top.errcd(), 0);
    // A limit of 500 is cut to 100 rows and not refused.
    EXPECT_EQ(List<int>(top, "list_score").size(), 100u);
    // Without a score in the request there is no rank to tell, and the answer says 0.
    EXPECT_EQ(top.body.at("userrank"), 0);
    const ApiAnswer second = Call("getranklist.php", {{"page", "2"}, {"limit", "50"}, {"score", ""}});
    ASSERT_EQ(second.errcd(), 0);
    const auto scores = List<int>(second, "list_score");
    ASSERT_EQ(scores.size(), 50u);
    // Page 2 with 50 rows begins after the first 50, at 1129 - 50 = 1079.
    EXPECT_EQ(scores.front(), 1129 - 50);
    EXPECT_EQ(second.body.at("page"), 2);
    // Page 9 would begin at row 800 of 130. That is a normal answer with an empty list, not an
    // error.
    const ApiAnswer past = Call("getranklist.php", {{"page", "9"}, {"limit", "100"}, {"score", ""}});
    EXPECT_EQ(past.errcd(), 0);
    EXPECT_TRUE(List<int>(past, "list_score").empty());
    const ApiAnswer empty = Call("getranklist.php", {{"page", "-1"}, {"limit", "100"}, {"score", "5"}});
    EXPECT_EQ(empty.errcd(), 0);
    // All 130 players are ahead of a score of 5, so the rank is 131.
    EXPECT_EQ(empty.body.at("userrank"), 131);
}

TEST_F(GameApiTest, NewIdsAreFreshAndTextual) {
    // A control character in the device name must not make the registration fail. The blank after
    // \x01 also ends the escape; a digit there would be read as part of it.
    const ApiAnswer a = Call("newuid.php", {{"os", "Android 14"}, {"dvname", "Pixel\x01 8"}, {"lang_jp", "1"}});
    const ApiAnswer b = Call("newuid.php", {{"os", ""}, {"dvname", ""}, {"lang_jp", "0"}});
    ASSERT_EQ(a.errcd(), 0);
    ASSERT_EQ(b.errcd(), 0);
    // The id has to be a JSON string, not a number.
    ASSERT_TRUE(a.body.at("userid").is_string());
    EXPECT_LT(std::stoll(a.body.at("userid").get<std::string>()), std::stoll(b.body.at("userid").get<std::string>()));
    // This endpoint takes no fields of its own; "rand" and "ck" are enough.
    EXPECT_EQ(Call("checkalive.php", {}).errcd(), 0);
    EXPECT_EQ(
        Call("loginlog.php",
             {{"diu", a.body.at("userid")}, {"play_cnt", "3"}, {"ticket", "5"}, {"level_clear", "2"}, {"stars", "6"}})
            .errcd(),
        0);
}

TEST_F(GameApiTest, NamesAreStoredCleanedAndSentEscaped) {
    const int64_t id = NewPlayer(5000);
    const std::string uid = std::to_string(id);
    // The name begins with a full-width blank (the three bytes E3 80 80) and ends with a plain
    // one. Both are trimmed; the backslash and the emoji stay.
    const ApiAnswer set = Call("updatelbname.php", {{"diu", uid}, {"lbname", "\xE3\x80\x80やまだ\\😀 "}});
    ASSERT_EQ(set.errcd(), 0) << set.body.dump();
    EXPECT_EQ(set.body.at("lbname"), "\\u3084\\u307e\\u3060\\\\\\ud83d\\ude00");
    EXPECT_EQ(storage_->GetUser(id)->name, "やまだ\\😀");
    // SQL inside a name is stored as ordinary text, and the player is still ranked afterwards.
    const ApiAnswer sql = Call("updatelbname.php", {{"diu", uid}, {"lbname", "x'); DELETE FROM players; --"}});
    EXPECT_EQ(sql.errcd(), 0);
    EXPECT_EQ(storage_->GetUser(id)->name, "x'); DELETE FROM players; --");
    EXPECT_EQ(storage_->RankedCount(), 1);
    EXPECT_EQ(Call("updatelbname.php", {{"diu", uid}, {"lbname", "   "}}).body.at("lbname"), "");
    // The game sends the whole name the player typed; a long one is cut, not refused, so the rename still happens.
    std::string jp;
    for (int i = 0; i < 40; ++i) jp += "あ";
    // Trimming comes before cutting: were the leading blank counted, 31 letters would be left and
    // not 32. The limit is in characters, so 32 of them take 96 bytes in the store and, at six
    // characters an escape, 192 in the answer.
    const ApiAnswer longJp = Call("updatelbname.php", {{"diu", uid}, {"lbname", " " + jp}});
    ASSERT_EQ(longJp.errcd(), 0) << longJp.body.dump();
    EXPECT_EQ(storage_->GetUser(id)->name, jp.substr(0, 32 * std::string("あ").size()));
    EXPECT_EQ(longJp.body.at("lbname").get<std::string>().size(), 32 * std::string("\\u3042").size());
    const ApiAnswer veryLong = Call("updatelbname.php", {{"diu", uid}, {"lbname", std::string(10000, 'n')}});
    ASSERT_EQ(veryLong.errcd(), 0) << veryLong.body.dump();
    EXPECT_EQ(storage_->GetUser(id)->name, std::string(32, 'n'));
    EXPECT_EQ(veryLong.body.at("lbname"), std::string(32, 'n'));
}

// Every refusal has a non-zero errcd, and nothing it was sent with reaches the store.
TEST_F(GameApiTest, BadRequestsAreRefusedAndChangeNothing) {
    const int64_t id = NewPlayer(5000, "Keep");
    const std::string uid = std::to_string(id);
    // Taken after the player and the name are in place, so whatever a refused request left behind
    // would show as a difference.
    const std::string before = Snapshot();
    struct Case {
        const char* what;
        std::string endpoint;
        Fields fields;
        ErrCode code;
    };
    // Malformed means a field cannot be read, while a readable number that breaks a rule gets its
    // own code: 2147483648 does not fit, 300999 fits but no play reaches it. Cut to 32 bits,
    // 4294967296 would become the plausible score 0 and 4294967297 the user id 1, so both must be
    // refused while reading.
    const Case cases[] = {
        {"score missing", "entryrank.php", {{"diu", uid}}, ErrCode::Malformed},
        {"diu missing", "entryrank.php", {{"score", "9000"}}, ErrCode::Malformed},
        {"score not a number", "entryrank.php", {{"diu", uid}, {"score", "9000x"}}, ErrCode::Malformed},
        {"score with blanks", "entryrank.php", {{"diu", uid}, {"score", " 9000"}}, ErrCode::Malformed},
        {"score with plus", "entryrank.php", {{"diu", uid}, {"score", "+9000"}}, ErrCode::Malformed},
        {"score past 32 bits", "entryrank.php", {{"diu", uid}, {"score", "4294967296"}}, ErrCode::Malformed},
        {"score past int max", "entryrank.php", {{"diu", uid}, {"score", "2147483648"}}, ErrCode::Malformed},
        {"score no play reaches", "entryrank.php", {{"diu", uid}, {"score", "300999"}}, ErrCode::ImplausibleScore},
        {"negative score", "entryrank.php", {{"diu", uid}, {"score", "-1"}}, ErrCode::ImplausibleScore},
        {"unknown user", "entryrank.php", {{"diu", "999999"}, {"score", "9000"}}, ErrCode::UnknownUser},
        {"user id zero", "entryrank.php", {{"diu", "0"}, {"score", "9000"}}, ErrCode::UnknownUser},
        {"user id negative", "entryrank.php", {{"diu", "-1"}, {"score", "9000"}}, ErrCode::UnknownUser},
        {"user id SQL", "entryrank.php", {{"diu", uid + " OR 1=1"}, {"score", "9000"}}, ErrCode::Malformed},
        {"user id past 32 bits", "entryrank.php", {{"diu", "4294967297"}, {"score", "9000"}}, ErrCode::Malformed},
        {"name not UTF-8", "updatelbname.php", {{"diu", uid}, {"lbname", "a\xFF"}}, ErrCode::Malformed},
        {"name for nobody", "updatelbname.php", {{"diu", "424242"}, {"lbname", "x"}}, ErrCode::UnknownUser},
        {"name missing", "updatelbname.php", {{"diu", uid}}, ErrCode::Malformed},
        {"login of nobody",
         "loginlog.php",
         {{"diu", "424242"}, {"play_cnt", "1"}, {"ticket", "1"}, {"level_clear", "1"}, {"stars", "1"}},
         ErrCode::UnknownUser},
        {"login with a word",
         "loginlog.php",
         {{"diu", uid}, {"play_cnt", "many"}, {"ticket", "1"}, {"level_clear", "1"}, {"stars", "1"}},
         ErrCode::Malformed},
        {"language not 0 or 1", "newuid.php", {{"os", "x"}, {"dvname", "y"}, {"lang_jp", "yes"}}, ErrCode::Malformed},
        {"device missing", "newuid.php", {{"os", "x"}, {"lang_jp", "0"}}, ErrCode::Malformed},
        {"rank of a word", "getrank.php", {{"score", "high"}}, ErrCode::Malformed},
        {"page below -1", "getranklist.php", {{"page", "-2"}, {"limit", "100"}, {"score", "5"}}, ErrCode::Malformed},
        {"limit zero", "getranklist.php", {{"page", "0"}, {"limit", "0"}, {"score", ""}}, ErrCode::Malformed},
        {"your page without score",
         "getranklist.php",
         {{"page", "-1"}, {"limit", "100"}, {"score", ""}},
         ErrCode::Malformed},
        {"list without score field", "getranklist.php", {{"page", "0"}, {"limit", "100"}}, ErrCode::Malformed},
        {"no such endpoint", "drop.php", {}, ErrCode::UnknownEndpoint},
    };
    for (const auto& c : cases) {
        // Call signs each case properly, so the refusal comes from the fields or the endpoint and
        // not from the check value.
        const ApiAnswer a = Call(c.endpoint, c.fields);
        EXPECT_EQ(a.errcd(), static_cast<int>(c.code)) << c.what << ": " << a.body.dump();
        EXPECT_TRUE(a.body.contains("error_msg")) << c.what;
    }
    // One comparison after all the cases is enough, because a change made by an earlier one would
    // still be there.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(GameApiTest, CheckValueAndReplayWindow) {
    const int64_t id = NewPlayer(5000);
    const std::string uid = std::to_string(id);
    const std::string before = Snapshot();
    // The fields are now diu, score, rand and ck, in that order; the changes below rely on these
    // positions.
    Fields good = Signed({{"diu", uid}, {"score", "9000"}});
    Fields wrong = good;
    // Picks a character that surely differs from the present one, whatever the check value happens
    // to be.
    wrong.back().value[0] = wrong.back().value[0] == 'a' ? 'b' : 'a';
    Fields missing(good.begin(), good.end() - 1);
    Fields swapped = good;
    std::swap(swapped[0], swapped[1]);  // values enter the check value in form order
    Fields tampered = good;
    tampered[1].value = "9001";
    for (const Fields* f : {&wrong, &missing, &swapped, &tampered}) {
        EXPECT_EQ(api_->Handle("entryrank.php", *f, "10.0.0.1").errcd(), static_cast<int>(ErrCode::BadCheck));
    }
    EXPECT_EQ(Snapshot(), before);
    // The four refused requests carried the same "rand" as this one. It still passes, so a request
    // with a bad check value must not use up its value.
    EXPECT_EQ(api_->Handle("entryrank.php", good, "10.0.0.1").errcd(), 0);
    nowMs_ += 9 * 60 * 1000;
    // Nine minutes later and from another address it is still a replay: the window does not depend
    // on who sends.
    const ApiAnswer again = api_->Handle("entryrank.php", good, "10.0.0.2");
    EXPECT_EQ(again.errcd(), static_cast<int>(ErrCode::Replayed));
    EXPECT_EQ(again.status, 403);
    // Eleven minutes after the first use in all, which is past the window.
    nowMs_ += 2 * 60 * 1000;
    EXPECT_EQ(api_->Handle("entryrank.php", good, "10.0.0.1").errcd(), 0) << "past the 10 minutes the window holds";

    Fields badRand = {{"score", "5"}, {"rand", "not-a-uuid"}};
    // The check value is right for these fields, so the request gets as far as the test of "rand"
    // and is refused as malformed, not as a bad check.
    badRand.push_back({"ck", game::CheckValue::Compute(badRand, kHead, kTail)});
    EXPECT_EQ(api_->Handle("getrank.php", badRand, "10.0.0.1").errcd(), static_cast<int>(ErrCode::Malformed));
}

TEST_F(GameApiTest, RateLimitsPerAddressAndPerUser) {
    ApiSettings s;
    s.addressPerMinute = 60;
    s.addressBurst = 5;
    s.userPerMinute = 60;
    s.userBurst = 3;
    // With the second argument false the rates set above stay in force; Open would otherwise set
    // them to zero.
    Open(s, false);
    int allowed = 0;
    ApiAnswer last;
    // The clock stands still, so nothing is refilled and exactly the burst of 5 gets through out
    // of 8.
    for (int i = 0; i < 8; ++i) {
        last = Call("getrank.php", {{"score", "5"}}, "10.0.0.9");
        if (last.errcd() == 0) ++allowed;
    }
    EXPECT_EQ(allowed, 5);
    EXPECT_EQ(last.status, 429);
    EXPECT_EQ(last.errcd(), static_cast<int>(ErrCode::RateLimited));
    EXPECT_EQ(Call("getrank.php", {{"score", "5"}}, "10.0.0.10").errcd(), 0) << "another address";

    // Without a score or name this sends nothing but newuid.php, which carries no diu, so the new
    // player's burst of 3 is still whole.
    const int64_t id = NewPlayer();
    int scored = 0;
    for (int i = 0; i < 6; ++i) {
        // Each from its own address, so only the per-user limit can refuse.
        const ApiAnswer a = Call("entryrank.php", {{"diu", std::to_string(id)}, {"score", std::to_string(1000 + i)}},
                                 "10.1.0." + std::to_string(i));
        if (a.errcd() == 0) ++scored;
        if (a.errcd() != 0) {
            EXPECT_EQ(a.status, 429);
        }
    }
    EXPECT_EQ(scored, 3);
    // A minute is ample to refill the user's limit, and the next request comes from an address not
    // used before, so neither limit stands in its way.
    nowMs_ += 60 * 1000;
    EXPECT_EQ(Call("entryrank.php", {{"diu", std::to_string(id)}, {"score", "2000"}}, "10.2.0.1").errcd(), 0);
}

}  // namespace
}  // namespace server
