// The leaderboard against the real kelvarin-server on a loopback port with 3,000
// generated players (imported through the server's admin command): a course cleared
// in the game sends its score, the title's rank line shows the server's rank, both
// pages carry the ranks the generated scores give, the player's row is highlighted,
// and a Japanese rename comes back in the list. Under Xvfb (scripts/test) the same
// server is drawn in a window: both tabs in both languages, as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/online/CurlWebTransport.h"
#include "game/play/GameController.h"
#include "game/play/ShotBot.h"
#include "game/player/RankingScore.h"
#include "tests/app/GlyphInk.h"
#include "tests/game/play/AppWindowFixture.h"
#include "tests/game/title/LeaderBoardFixture.h"

namespace {

using server::test::ServerProcess;

struct Generated {
    int userid;
    int score;
    std::string name;
};

// A score some play can reach: stars 0..300 and a stroke bonus that leaves at least one
// stroke per three stars.
int PlausibleScore(std::mt19937& rng) {
    const int stars = std::uniform_int_distribution<int>(0, 300)(rng);
    const int bonus = std::uniform_int_distribution<int>(0, 1000 - (stars + 2) / 3)(rng);
    return stars * 1000 + bonus;
}

class GeneratedServer {
public:
    ServerProcess server;
    std::vector<Generated> players;

    // Starts the server, creates the game's own player first (so its id is not taken by an
    // import) and imports `count` others: a tenth share a few tied scores, a third have names.
    bool Start(int count, std::string& playerId, std::string& error) {
        if (!server.Start({}, &error)) return false;
        playerId = server.NewUser();
        if (playerId.empty()) {
            error = "no user id for the player";
            return false;
        }
        std::mt19937 rng(20270102);
        const std::filesystem::path file = server.dir() / "players.jsonl";
        std::ofstream out(file);
        for (int i = 0; i < count; ++i) {
            Generated g{100000 + i, i % 10 == 0 ? 150000 + (i % 30) : PlausibleScore(rng), ""};
            if (i % 3 == 0) g.name = i % 2 == 0 ? "Golfer " + std::to_string(i) : "ゴルファー" + std::to_string(i);
            nlohmann::json line = {{"userid", g.userid}, {"name", g.name}, {"score", g.score}, {"created", 1767225600}};
            out << line.dump() << "\n";
            players.push_back(g);
        }
        out.close();
        const auto [rc, text] = server.Admin({"import", file.string()});
        if (rc != 0) {
            error = "import failed: " + text;
            return false;
        }
        // The running server takes the imported rows in within a second or so.
        for (int i = 0; i < 100; ++i) {
            const auto a = server.Call("getrank.php", {{"score", "-1"}});
            if (a.errcd() == 0 && a.body.value("userrank", 0) > count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error = "the server never counted the imported players";
        return false;
    }
    /// Standard competition rank of `score` among the generated players and the player's own `mine`.
    int RankOf(int score, int mine) const {
        int above = mine > score ? 1 : 0;
        for (const Generated& g : players) above += g.score > score ? 1 : 0;
        return above + 1;
    }
    game::WebRequestSettings Settings() const {
        return {"http://127.0.0.1:" + std::to_string(server.port()), ServerProcess::kHead, ServerProcess::kTail};
    }
};

void UseServer(engine::World& world, const GeneratedServer& g) {
    game::MyWebRequest& web = *game::AppManager::Instance(world)->WebRequest;
    web.SetSettings(g.Settings());
    web.SetTransport(std::make_unique<game::CurlWebTransport>());
}

// Runs frames of `app` (a little real time each, for the loopback server) until `done`.
template <class App, class Done>
bool FramesUntil(App& frame, Done done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

TEST(LeaderBoardServer, AClearShowsItsRankAndBothPagesRankThePlayersAsTheServerHoldsThem) {
    const std::optional<float> sink = playtest::SinkingPower(1);
    ASSERT_TRUE(sink) << "no strength sinks course 2";
    GeneratedServer g;
    std::string uid, error;
    ASSERT_TRUE(g.Start(3000, uid, error)) << error;

    lbtest::Title t;
    UseServer(t.world(), g);
    t.data().SetUserIDPW(uid, "0007");
    t.data().SetCourseScore(0, 1);  // no first-play help
    t.data().SetCourseUnlock(1);
    auto frame = [&] { t.Frames(1); };

    // Clear course 2 in one stroke: 3 stars and 1 stroke in all.
    game::AppManager::currentSelectLevel(t.world()) = 1;
    ASSERT_TRUE(t.world().LoadSceneImmediate("Game"));
    t.Frames(2);
    auto& bot = t.world().CreateGameObject("ShotBot").AddComponent<game::ShotBot>();
    bot.shots = {{0, *sink}};
    bot.frameLimit = t.world().time().frameCount() + 3000;
    game::Data& d = t.data();
    ASSERT_TRUE(FramesUntil(frame, [&] { return d.isSentScoreForRanking(); }));
    const int mine = d.scoreForRanking();
    EXPECT_EQ(mine, game::RankingScore::Of(d.GetStarCountAll(), d.GetTotalScore()));
    const int rank = g.RankOf(mine, mine);

    ASSERT_TRUE(t.world().LoadSceneImmediate("Title"));
    ASSERT_TRUE(FramesUntil(frame, [&] { return t.TextAt("TitleDecoration/Rank/TextRank") != "Rank: ----"; }));
    EXPECT_EQ(t.TextAt("TitleDecoration/Rank/TextRank"), "Rank: " + std::to_string(rank));

    t.Press("TitleDecoration/ButtonLeaderBoard");
    game::LeaderBoardDialog* lb = t.title()->lbDialog;
    ASSERT_TRUE(FramesUntil(frame, [&] { return lb->btnYourRankPage->interactable; }));
    t.Frames(5);
    ASSERT_FALSE(lb->Rows().empty());
    ASSERT_GE(lb->yourRowIndex(), 0);
    const game::LBRow& me = *lb->Rows()[size_t(lb->yourRowIndex())];
    EXPECT_EQ(std::to_string(me.lbdata->userid), uid);
    EXPECT_EQ(me.textRank->text, std::to_string(rank));
    EXPECT_EQ(me.textName->color, lb->colorYourRow);
    EXPECT_GT(lb->rectContent->anchoredPosition.y, 0) << "scrolled down to the player's row";
    auto expectTrueRanks = [&](const char* page) {
        for (const game::LBRow* r : lb->Rows()) {
            EXPECT_EQ(r->lbdata->rank, g.RankOf(r->lbdata->score, mine)) << page << ": user " << r->lbdata->userid;
        }
    };
    expectTrueRanks("your rank");

    t.Press("DialogLeaderBoard/Card/TabTopRanking/Button");
    ASSERT_TRUE(FramesUntil(frame, [&] { return lb->btnTopRanking->interactable; }));
    t.Frames(2);
    ASSERT_EQ(lb->Rows().size(), 100u);
    EXPECT_EQ(lb->Rows()[0]->textRank->text, "1");
    expectTrueRanks("top");
    const auto named = std::find_if(g.players.begin(), g.players.end(),
                                    [&](const Generated& p) { return p.userid == lb->Rows()[0]->lbdata->userid; });
    ASSERT_NE(named, g.players.end());
    EXPECT_EQ(lb->Rows()[0]->textName->text,
              named->name.empty() ? game::LBRow::DummyUserName(named->userid) : named->name);

    // A rename in Japanese, typed as committed text, then the list around the player again.
    t.Press("DialogLeaderBoard/Card/YourName/ButtonYourName");
    lb->inputName->SetText("");
    t.world().GetSystem<engine::Input>()->QueueText("ゴルフ太郎");
    t.Frames(1);
    t.Key(engine::Key::Return);
    ASSERT_TRUE(FramesUntil(frame, [&] { return d.sLBName() == "ゴルフ太郎"; }));
    t.Press("DialogLeaderBoard/Card/TabYourRank/Button");
    ASSERT_TRUE(FramesUntil(frame, [&] { return lb->btnTopRanking->interactable; }));
    t.Frames(2);  // the new rows show their values from their first frame on
    ASSERT_GE(lb->yourRowIndex(), 0);
    EXPECT_EQ(lb->Rows()[size_t(lb->yourRowIndex())]->textName->text, "ゴルフ太郎");
    const auto [rc, user] = g.server.Admin({"user", uid});
    EXPECT_EQ(rc, 0);
    EXPECT_NE(user.find("ゴルフ太郎"), std::string::npos) << user;
}

bool StartWindowTest() {
    const char* display = std::getenv("KELVARIN_TEST_DISPLAY");
    if (!display || !*display) return false;
    setenv("DISPLAY", display, 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}

bool Gold(engine::Vec4 c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }

// Pixels of a UI element's rectangle that `is` holds for.
template <class Is>
int PixelsIn(const engine::Bitmap& b, const engine::RectTransform& rect, Is is) {
    const auto c = rect.GetScreenCorners();
    int n = 0;
    for (int y = int(c[0].y); y < int(c[2].y); ++y) {
        for (int x = int(c[0].x); x < int(c[2].x); ++x) {
            if (x >= 0 && y >= 0 && x < b.width && y < b.height && is(b.At(x, b.height - 1 - y))) ++n;
        }
    }
    return n;
}

template <class Is>
int PixelsIn(playtest::AppWindow& win, const engine::Bitmap& b, const std::string& path, Is is) {
    engine::GameObject* go = win.world.Find(path);
    return go != nullptr ? PixelsIn(b, *go->GetComponent<engine::RectTransform>(), is) : -1;
}

TEST(LeaderBoardWindow, BothTabsAreDrawnInEnglishAndJapaneseWithThePlayersRowInGold) {
    if (!StartWindowTest()) GTEST_SKIP() << "KELVARIN_TEST_DISPLAY is not set (scripts/test starts Xvfb)";
    GeneratedServer g;
    std::string uid, error;
    ASSERT_TRUE(g.Start(3000, uid, error)) << error;
    const int mine = 123456;
    ASSERT_EQ(g.server.Call("entryrank.php", {{"diu", uid}, {"score", std::to_string(mine)}}).errcd(), 0);
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        playtest::AppWindow win(lang);
        ASSERT_TRUE(win.Start());
        UseServer(win.world, g);
        game::Data& d = *game::AppManager::Instance(win.world)->Data;
        d.SetUserIDPW(uid, "0007");
        d.SetSendingScore(mine);
        d.SetSentScoreFlag(true);
        const std::string name = std::string(lang) == "ja" ? "ゴルフ太郎" : "Aiko";
        ASSERT_EQ(g.server.Call("updatelbname.php", {{"diu", uid}, {"lbname", name}}).errcd(), 0);
        d.SetLBName(name);
        ASSERT_TRUE(win.world.LoadSceneImmediate("Base"));
        auto frame = [&] { win.Frames(1); };
        ASSERT_TRUE(FramesUntil(frame, [&] { return win.world.FindObjectOfType<game::TitleController>() != nullptr; }));
        game::TitleController& tc = *win.world.FindObjectOfType<game::TitleController>();
        ASSERT_TRUE(FramesUntil(frame, [&] { return d.currentRank > 0; }));
        win.Frames(10);
        const auto title = win.Capture(std::string("lb_title_") + lang + ".png");
        ASSERT_TRUE(title);

        tc.OnClickLeaderBoard();
        game::LeaderBoardDialog& lb = *tc.lbDialog;
        ASSERT_TRUE(FramesUntil(frame, [&] { return lb.btnYourRankPage->interactable; }));
        win.Frames(20);  // past the opening clip and the scroll to the player's row
        const auto yours = win.Capture(std::string("lb_your_rank_") + lang + ".png");
        ASSERT_TRUE(yours);
        ASSERT_GE(lb.yourRowIndex(), 0);
        const auto* myRow = lb.Rows()[size_t(lb.yourRowIndex())]->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_GT(PixelsIn(*yours, *myRow, Gold), 150) << "the player's row is drawn in gold and inside the view";
        EXPECT_GT(PixelsIn(win, *yours, "TitleUI/SafeArea/DialogLeaderBoard/Card/TabYourRank", Gold), 300)
            << "the shown tab's border";

        lb.btnTopRanking->Press();
        ASSERT_TRUE(FramesUntil(frame, [&] { return lb.btnTopRanking->interactable; }));
        win.Frames(5);
        const auto top = win.Capture(std::string("lb_top_") + lang + ".png");
        ASSERT_TRUE(top);
        EXPECT_GT(PixelsIn(win, *top, "TitleUI/SafeArea/DialogLeaderBoard/Card/TabTopRanking", Gold), 300);
        EXPECT_LT(PixelsIn(win, *top, "TitleUI/SafeArea/DialogLeaderBoard/Card/TabYourRank", Gold), 100);
        const std::string tabLabel = "TitleUI/SafeArea/DialogLeaderBoard/Card/TabTopRanking/Button/Label";
        const engine::Text* label = win.world.Find(tabLabel)->GetComponent<engine::Text>();
        glyphtest::Region region{};
        {
            const auto c = win.world.Find(tabLabel)->GetComponent<engine::RectTransform>()->GetScreenCorners();
            region = {int(c[0].x), top->height - int(c[2].y), int(c[2].x - c[0].x), int(c[2].y - c[0].y)};
        }
        const glyphtest::GlyphScore s =
            glyphtest::MatchGlyphs(*top, region, label->text, label->displayedFontSize(),
                                   [](engine::Vec4 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; });
        EXPECT_GT(s.text, 0.6f) << "the tab's label is drawn in its own glyphs";
        EXPECT_GT(s.text, s.boxes + 0.15f);
    }
}

}  // namespace
