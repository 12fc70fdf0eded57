// The game server request layer: the request it builds (fields, order, "rand",
// "ck", URL encoding), how answers reach the callback (once, on a later frame, no
// record on failure) and the settings it needs, with a recording transport.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <regex>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/online/MyWebRequest.h"
#include "game/online/NullWebTransport.h"
#include "game/online/WebRequestDataReader.h"
#include "game/player/Data.h"

namespace game {
namespace {

// Answers each request with the next scripted response after `polls` polls.
class RecordingTransport : public WebTransport {
public:
    // One request as the component handed it over, kept so that tests can check the address, the
    // encoded body and the timeout.
    struct Post {
        std::string url, body;
        double timeout = 0;
    };
    std::vector<Post> posts;
    std::deque<WebResponse> answers;
    // Copied into pending_ when a request is posted, so a change affects later requests only.
    int pollsUntilDone = 1;
    int* cancels = nullptr;  ///< outlives the transport, which goes with its owner

    // The handle's index is the request's position in pending_, which Poll uses to find its
    // countdown. Entries are not removed, so earlier indexes stay valid.
    WebRequestHandle PostForm(const std::string& url, const std::string& body, double timeout) override {
        posts.push_back({url, body, timeout});
        pending_.push_back(pollsUntilDone);
        return {static_cast<uint32_t>(pending_.size() - 1), 1};
    }
    WebRequestHandle GetFile(const std::string& url, double timeout) override { return PostForm(url, "", timeout); }
    std::optional<WebResponse> Poll(WebRequestHandle h) override {
        // With pollsUntilDone at 1 the first poll answers; with 5 the first four return nothing
        // and the fifth answers.
        if (--pending_[h.index] > 0) return std::nullopt;
        // Answers are handed out in the order requests finish, not the order they were posted.
        // When the script runs out, the request gets a transport failure, so a test without
        // scripted answers still sees its calls end.
        WebResponse r = answers.empty() ? WebResponse{false, {}, "no answer"} : answers.front();
        if (!answers.empty()) answers.pop_front();
        return r;
    }
    void Cancel(WebRequestHandle) override {
        if (cancels) ++*cancels;
    }

private:
    std::vector<int> pending_;
};

// Splits a form body without decoding it, so tests can check the encoding itself. "a=1&b=" gives
// {a, 1} and {b, ""}; an empty body gives one field with an empty key.
std::vector<ParamsKeyAndValue> SplitForm(const std::string& body) {
    std::vector<ParamsKeyAndValue> out;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(start, end - start);
        const size_t eq = field.find('=');
        out.push_back({field.substr(0, eq), eq == std::string::npos ? "" : field.substr(eq + 1)});
        start = end + 1;
    }
    return out;
}

WebRequestSettings TestSettings() { return {"https://test.invalid", "hd01", "tl234567"}; }

// `request` belongs to the world and `transport` to the request, so the raw pointer is good only
// until the transport is replaced or the game object is destroyed.
struct MyWebRequestTest : ::testing::Test {
    engine::World world;
    MyWebRequest& request = world.CreateGameObject("AppManager").AddComponent<MyWebRequest>();
    RecordingTransport* transport = nullptr;
    int calls = 0;
    std::optional<WebRequestData> received;

    MyWebRequestTest() {
        request.SetSettings(TestSettings());
        auto t = std::make_unique<RecordingTransport>();
        // The pointer has to be taken before the move, which leaves `t` empty.
        transport = t.get();
        request.SetTransport(std::move(t));
    }
    // Counts calls and keeps a copy of the latest record; a null record clears it, so an old
    // success cannot pass for a new one.
    MyWebRequest::Callback Record() {
        return [this](const WebRequestData* d) {
            ++calls;
            received = d ? std::optional<WebRequestData>(*d) : std::nullopt;
        };
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60);
    }
};

// Sends the same score twice, so whatever differs between the two bodies can only come from the
// fresh rand value.
TEST_F(MyWebRequestTest, SendScorePostsTheDocumentedFieldsWithAFreshUuidAndItsCheckValue) {
    request.SendScore("12345", -40, Record());
    request.SendScore("12345", -40, Record());
    ASSERT_EQ(transport->posts.size(), 2u);
    const auto& post = transport->posts[0];
    EXPECT_EQ(post.url, "https://test.invalid/ap/golf/api/entryrank.php");
    EXPECT_EQ(post.timeout, 10);

    const auto fields = SplitForm(post.body);
    ASSERT_EQ(fields.size(), 4u) << post.body;
    EXPECT_EQ(fields[0].key, "diu");
    EXPECT_EQ(fields[0].value, "12345");
    EXPECT_EQ(fields[1].key, "score");
    EXPECT_EQ(fields[1].value, "-40");
    EXPECT_EQ(fields[2].key, "rand");
    // The fixed 4 and the [89ab] are the version and variant digits of a random (version 4) UUID.
    EXPECT_TRUE(std::regex_match(fields[2].value,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << fields[2].value;
    EXPECT_EQ(fields[3].key, "ck");
    // The check value is worked out again from the fields as sent. That works here because digits,
    // a minus sign, hex letters and hyphens are the same before and after form encoding.
    EXPECT_EQ(fields[3].value,
              MyWebRequest::HashStringForRequestParam({fields[0], fields[1], fields[2]}, "hd01", "tl234567"));

    const auto second = SplitForm(transport->posts[1].body);
    EXPECT_NE(second[2].value, fields[2].value) << "every call has its own rand";
    EXPECT_NE(second[3].value, fields[3].value);
}

// Every operation: its endpoint, its fields in order (then rand and ck), and the check value
// over exactly those values, with an empty value adding nothing but staying in the form.
TEST_F(MyWebRequestTest, EveryOperationPostsItsEndpointAndFieldsInOrder) {
    // Only the new user request below sends these values; the space and the ampersand in them show
    // up encoded.
    request.SetDevice({"Linux 6.1", "Box & Co", true});
    struct Case {
        const char* endpoint;
        std::function<void()> call;
        std::vector<ParamsKeyAndValue> fields;
    };
    // `fields` holds the values as they appear in the body, without rand and ck. The two list
    // cases show that a score of -1 is sent as an empty value, while a page of -1 is sent as it
    // is.
    const Case cases[] = {
        {"newuid.php",
         [&] { request.GetNewUserID(Record()); },
         {{"os", "Linux+6.1"}, {"dvname", "Box+%26+Co"}, {"lang_jp", "1"}}},
        {"loginlog.php",
         [&] { request.SendLoginLog("77", 12, 3, -1, 150); },
         {{"diu", "77"}, {"play_cnt", "12"}, {"ticket", "3"}, {"level_clear", "-1"}, {"stars", "150"}}},
        {"checkalive.php", [&] { request.CheckAlive(Record()); }, {}},
        {"entryrank.php", [&] { request.SendScore("77", 5, Record()); }, {{"diu", "77"}, {"score", "5"}}},
        {"getrank.php", [&] { request.GetRank(-3, Record()); }, {{"score", "-3"}}},
        {"getranklist.php",
         [&] { request.GetRankList(2, 50, 800, Record()); },
         {{"page", "2"}, {"limit", "50"}, {"score", "800"}}},
        {"getranklist.php",
         [&] { request.GetRankList(-1, 10, -1, Record()); },
         {{"page", "-1"}, {"limit", "10"}, {"score", ""}}},
        {"updatelbname.php",
         [&] { request.EntryLBName("77", "やまだ", Record()); },
         {{"diu", "77"}, {"lbname", "%E3%82%84%E3%81%BE%E3%81%A0"}}},
        {"updatelbname.php", [&] { request.EntryLBName("77", "", Record()); }, {{"diu", "77"}, {"lbname", ""}}},
    };
    // The values as they were before form encoding, for the check value.
    const std::vector<std::vector<std::string>> plain = {
        {"Linux 6.1", "Box & Co", "1"},
        {"77", "12", "3", "-1", "150"},
        {},
        {"77", "5"},
        {"-3"},
        {"2", "50", "800"},
        {"-1", "10", ""},
        {"77", "やまだ"},
        {"77", ""},
    };
    // `plain` runs parallel to `cases`, row by row and field by field, so a new case needs a row
    // at the same place in both.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.endpoint);
        transport->posts.clear();
        c.call();
        ASSERT_EQ(transport->posts.size(), 1u);
        EXPECT_EQ(transport->posts[0].url, std::string("https://test.invalid/ap/golf/api/") + c.endpoint);
        EXPECT_EQ(transport->posts[0].timeout, 10);
        const auto fields = SplitForm(transport->posts[0].body);
        // The two extra fields are rand and ck.
        ASSERT_EQ(fields.size(), c.fields.size() + 2) << transport->posts[0].body;
        std::vector<ParamsKeyAndValue> unencoded;
        for (size_t f = 0; f < c.fields.size(); ++f) {
            EXPECT_EQ(fields[f].key, c.fields[f].key);
            EXPECT_EQ(fields[f].value, c.fields[f].value);
            // The check value covers the plain text, not the encoded form: "Box & Co" goes in
            // here, though the body carries "Box+%26+Co".
            unencoded.push_back({c.fields[f].key, plain[i][f]});
        }
        const ParamsKeyAndValue& rand = fields[c.fields.size()];
        EXPECT_EQ(rand.key, "rand");
        EXPECT_EQ(rand.value.size(), 36u);
        // The rand value can be taken straight from the body, as a UUID has no characters that
        // need encoding. It comes after the operation's own fields, since the order changes the
        // digest.
        unencoded.push_back(rand);
        EXPECT_EQ(fields.back().key, "ck");
        EXPECT_EQ(fields.back().value, MyWebRequest::HashStringForRequestParam(unencoded, "hd01", "tl234567"));
    }
    // Lets the nine requests run to their end; no answers are scripted, so those polled get a
    // failure.
    Frames(2);
}

// The answer is deliberately unreadable, and the frames give the layer time to handle it; the
// callback count stays at 0 because the call takes no callback.
TEST_F(MyWebRequestTest, TheLoginLogHasNoCallbackAndNeverReadsItsAnswer) {
    transport->answers = {{true, "not JSON at all", ""}};
    request.SendLoginLog("77", 1, 2, 3, 4);
    Frames(3);
    EXPECT_EQ(transport->posts.size(), 1u);
    EXPECT_EQ(calls, 0);
}

// The first case hashes "hd01", "12345", "4567", the UUID and "tl234567" joined without
// separators. The digests are fixed texts, so they would catch a change that the tests recomputing
// the hash with the same function would miss.
TEST(MyWebRequestHash, IsMd5OfHeadTheValuesInOrderAndTail) {
    const std::string uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // Reference digests from md5sum over the same UTF-8 bytes.
    EXPECT_EQ(MyWebRequest::HashStringForRequestParam({{"diu", "12345"}, {"score", "4567"}, {"rand", uuid}}, "hd01",
                                                      "tl234567"),
              "52a407ba5b9860c13cf06917cf85fb7c");
    EXPECT_EQ(MyWebRequest::HashStringForRequestParam({{"lbname", "なまえ"}, {"rand", uuid}}, "hd01", "tl234567"),
              "db87957c38aa612106d3286f43f2e3a3");
    // An empty value adds nothing; keys take no part.
    EXPECT_EQ(MyWebRequest::HashStringForRequestParam({{"score", ""}}, "hd01", "tl234567"),
              "d2e956899df28380bf6e86ef88486955");
}

// A space becomes a plus sign, and reserved characters become a percent sign with two upper-case
// hex digits for each UTF-8 byte, so "é" turns into %C3%A9. An empty value keeps its key and
// equals sign, and with no parameters the body is the check value alone, without a leading
// ampersand.
TEST(MyWebRequestForm, EncodesKeysAndValuesAsUtf8FormFieldsAndEndsWithTheCheckValue) {
    EXPECT_EQ(MyWebRequest::BuildFormBody({{"lbname", "a b&c=d/+%"}, {"score", ""}}, "ff"),
              "lbname=a+b%26c%3Dd%2F%2B%25&score=&ck=ff");
    EXPECT_EQ(MyWebRequest::BuildFormBody({{"lbname", "名é"}}, "00"), "lbname=%E5%90%8D%C3%A9&ck=00");
    EXPECT_EQ(MyWebRequest::BuildFormBody({}, "ab"), "ck=ab");
}

TEST_F(MyWebRequestTest, AnswersReachTheCallbackOnceOnALaterFrameAndFailuresCarryNoRecord) {
    struct Case {
        const char* name;
        WebResponse answer;
        bool record;
    };
    // The third member says whether a record must arrive. The success case carries an unknown key
    // that must be ignored, and the refusal still has a record because its JSON is well formed.
    // The last three fail at different stages: in the transport, in parsing and on a value's type.
    const Case cases[] = {
        {"success", {true, R"({"errcd":0,"score":4567,"added_later":[1,2]})", ""}, true},
        {"refusal", {true, R"({"errcd":3,"error_msg":"bad ck"})", ""}, true},
        {"transport failure", {false, "", "timed out"}, false},
        {"not JSON", {true, "<html>busy</html>", ""}, false},
        {"number as text", {true, R"({"errcd":"0"})", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        received.reset();
        transport->pollsUntilDone = 1;
        transport->answers = {c.answer};
        request.SendScore("7", 4567, Record());
        // Callers may finish their own setup after the call, because the callback waits for a
        // frame even when the answer is ready on the first poll.
        EXPECT_EQ(calls, 0) << "never from inside the call";
        Frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(received.has_value(), c.record);
        // Further frames would expose a request that stayed in the list after its callback.
        Frames(3);
        EXPECT_EQ(calls, 1) << "exactly once";
    }
}

TEST_F(MyWebRequestTest, ASlowAnswerWaitsAndACallWithoutCallbackIsHarmless) {
    // Each request needs five polls, so four frames leave the first one waiting and the fifth
    // delivers it. The answers are taken in the order of polling, so the request with the callback
    // must be polled first to get the score of 9.
    transport->pollsUntilDone = 5;
    transport->answers = {{true, R"({"errcd":0,"score":9})", ""}, {true, "not read", ""}};
    request.SendScore("7", 9, Record());
    // An empty callback must not be invoked; that would throw on the frame in which the request
    // ends.
    request.SendScore("7", 10, nullptr);
    Frames(4);
    EXPECT_EQ(calls, 0);
    Frames(1);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->score, 9);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(MyWebRequestTest, AnOwnerDestroyedMidRequestCancelsItAndNeverCallsBack) {
    // The counter lives in the test because the transport goes away with its component; after
    // Destroy, `transport` must not be used.
    int cancels = 0;
    transport->cancels = &cancels;
    // 100 polls are far more than the five frames run here, so the request is still open when its
    // owner is destroyed.
    transport->pollsUntilDone = 100;
    request.SendScore("7", 1, Record());
    Frames(2);
    world.Destroy(request.gameObject());
    Frames(3);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(MyWebRequestTest, TheNullTransportAnswersNoRecordOnceOnTheNextFrame) {
    // Passing null puts a NullWebTransport in place, which the unchecked static_cast at the end
    // relies on. The recording transport is replaced here, so `transport` is not used again in
    // this test.
    request.SetTransport(nullptr);
    request.SendScore("7", 1, Record());
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received);
    Frames(5);
    EXPECT_EQ(calls, 1);
    // The finished request must also leave the transport's own list, or entries would pile up with
    // every call.
    EXPECT_EQ(static_cast<NullWebTransport&>(request.transport()).pendingCount(), 0);
}

// Missing settings follow the same path for the caller as a failed request: one callback without a
// record, after a frame. The empty list of posts shows that the request stopped before the
// transport.
TEST_F(MyWebRequestTest, WithoutSettingsNothingIsSentAndTheCallFails) {
    request.SetSettings(std::nullopt);
    request.SendScore("7", 1, Record());
    Frames(1);
    EXPECT_TRUE(transport->posts.empty());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(received);
}

// Joins the request layer to the player's data through the real callback. The first answer is a
// refusal with errcd 1 and must leave the score unsent, so that it can be sent again; the second
// has errcd 0 and marks it.
TEST_F(MyWebRequestTest, AnAcceptedScoreMarksThePlayersScoreAsSent) {
    engine::PlayerPrefs prefs;
    Data& data = world.CreateGameObject("Data").AddComponent<Data>(prefs);
    data.LoadData();
    data.SetSendingScore(120);
    transport->answers = {{true, R"({"errcd":1})", ""}, {true, R"({"errcd":0,"score":120})", ""}};
    // Captures `data` by reference, which holds because the world owns the component and keeps it
    // through both calls.
    auto toData = [&data](const WebRequestData* d) { data.CallbackSendScore(d); };
    request.SendScore("7", 120, toData);
    Frames(1);
    EXPECT_FALSE(data.isSentScoreForRanking()) << "a refusal keeps the score for later";
    request.SendScore("7", 120, toData);
    Frames(1);
    EXPECT_TRUE(data.isSentScoreForRanking());
}

TEST(WebRequestDataReader, FillsDeclaredKeysKeepsDefaultsAndRefusesWrongTypes) {
    std::string error;
    auto d = WebRequestDataReader::Read(
        R"({"errcd":0,"userrank":12,"page":2,"list_username":["a","\\u3042"],"list_score":[30,20],
            "lbname":null,"extra":{"x":1}})",
        error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->userrank, 12);
    EXPECT_EQ(d->page, 2);
    EXPECT_EQ(d->list_username, (std::vector<std::string>{"a", "\\u3042"})) << "the second escape is the consumer's";
    EXPECT_EQ(d->list_score, (std::vector<int>{30, 20}));
    EXPECT_FALSE(d->lbname);
    EXPECT_FALSE(d->userid);
    // Each text is valid JSON of the wrong shape: an array at the top, a string among the numbers,
    // 4294967296, which is 2 to the 32nd and too large for a 32-bit int, and a number where userid
    // needs text.
    for (const char* bad : {"[1,2]", R"({"list_score":[1,"2"]})", R"({"score":4294967296})", R"({"userid":5})"}) {
        EXPECT_FALSE(WebRequestDataReader::Read(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(WebRequestSettings, AcceptsOnlyAnHttpsHostAndKeysOfTheSharedLengths) {
    EXPECT_TRUE(WebRequestSettings::Parse(
        R"({"serverHost":"https://game.example:8443","keyForHashHead":"abcd","keyForHashTail":"abcdefgh"})"));
    // Most entries break a single rule: plain HTTP to a remote host, a path after the host, no
    // host at all, a head of three characters instead of four, a space within a tail of the right
    // length, and a missing tail. The last is not JSON.
    const char* refused[] = {
        R"({"serverHost":"http://game.example","keyForHashHead":"abcd","keyForHashTail":"abcdefgh"})",
        R"({"serverHost":"https://game.example/ap/","keyForHashHead":"abcd","keyForHashTail":"abcdefgh"})",
        R"({"serverHost":"https://","keyForHashHead":"abcd","keyForHashTail":"abcdefgh"})",
        R"({"serverHost":"https://game.example","keyForHashHead":"abc","keyForHashTail":"abcdefgh"})",
        R"({"serverHost":"https://game.example","keyForHashHead":"abcd","keyForHashTail":"abcd efg"})",
        R"({"serverHost":"https://game.example","keyForHashHead":"abcd"})",
        "not json",
    };
    for (const char* text : refused) EXPECT_FALSE(WebRequestSettings::Parse(text)) << text;
}

// Plain HTTP carries the player's id in the clear, so only a server on this machine may use it.
TEST(WebRequestSettings, AllowsPlainHttpOnlyToALoopbackHost) {
    const std::pair<const char*, bool> hosts[] = {
        {"http://127.0.0.1:8080", true},     {"http://127.45.6.7", true}, {"http://localhost:9", true},
        {"http://[::1]:8443", true},         {"https://127.0.0.1", true}, {"http://game.example", false},
        {"http://127.0.0.1.example", false}, {"http://128.0.0.1", false}, {"http://127.0.0.256", false},
        {"http://localhost.evil", false},    {"http://[::2]:80", false},  {"http://127.0.0.1@evil.example", false},
        {"ftp://127.0.0.1", false},          {"http://[::1]x", false},
    };
    for (const auto& [host, ok] : hosts) {
        // Both keys have accepted lengths, four and eight, so the host alone decides the result.
        // The settings are built directly, which tests Valid without going through Parse.
        EXPECT_EQ((WebRequestSettings{host, "abcd", "abcdefgh"}.Valid()), ok) << host;
    }
}

}  // namespace
}  // namespace game
