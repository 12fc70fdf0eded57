// The leaderboard dialog in the real title scene, headless, against a scripted game
// server: what each opening and tab asks for, the notices and tab states, the rows
// and their ranks, colours and scroll, the re-sent score, the name editor, the keys,
// and answers that fail, come late or do not add up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/play/GameController.h"
#include "game/player/RankingScore.h"
#include "game/shell/DialogScript.h"
#include "tests/game/title/LeaderBoardFixture.h"

namespace {

using lbtest::PageJson;
using lbtest::Post;
using lbtest::Title;

// Plays the title scene frame by frame through lbtest::Title and checks the dialog by its posted
// form fields, visible objects, texts, colours and public members. A dialog test fills the
// player's data and sets server->respond before ToTitle, because the title can ask for a rank by
// itself, and only then opens the dialog and presses its tabs by path. Answer functions capture
// local flags by reference, so flipping a flag changes later answers. Setting server->hold parks
// requests until Release, which exposes the state in between. Two tests restart the app on the
// same data folder to see what was saved.
constexpr const char* kDialog = "DialogLeaderBoard/Card/";
constexpr const char* kTopTab = "DialogLeaderBoard/Card/TabTopRanking/Button";
constexpr const char* kYourTab = "DialogLeaderBoard/Card/TabYourRank/Button";
constexpr const char* kClose = "DialogLeaderBoard/Card/ButtonClose";
constexpr const char* kName = "DialogLeaderBoard/Card/YourName/ButtonYourName";
constexpr const char* kNameText = "DialogLeaderBoard/Card/YourName/ButtonYourName/Name/TextYourName";

// 40 rows 100 points apart from 60000 down, ids 100.. except the player (42) at row 25.
struct Page40 {
    std::vector<int> ids, scores;
    std::vector<std::string> names;
    Page40() {
        for (int i = 0; i < 40; ++i) {
            // Id 42 is the id ConfirmedPlayer gives the player, and row 25 scores 60000 - 2500 =
            // 57500, its default score. Change one of these and the rank, colour and scroll checks
            // of the first test no longer describe the player's row.
            ids.push_back(i == 25 ? 42 : 100 + i);
            scores.push_back(60000 - 100 * i);
            names.push_back(i == 1 ? "\\u3042\\u3044" : "");
        }
    }
};

// A player with server id 42 whose score 57500 (row 25 above) the server confirmed.
void ConfirmedPlayer(Title& t, int score = 57500) {
    // Without the flag set at the end the score counts as pending, and opening the player's page
    // would post it to entryrank.php again, which would upset the tests that expect no such post.
    t.data().SetUserIDPW("42", "0007");
    t.data().SetSendingScore(score);
    t.data().SetSentScoreFlag(true);
}

// Goes through one whole visit: the title's own rank request, the waiting state while the page is
// held back, the filled list, and the title again after closing. The page answer gives rank 126
// for the player at row 25, and the other ranks are counted from there.
TEST(LeaderBoardDialog, OpeningLoadsThePageAroundThePlayerRankedColouredAndScrolledToTheirRow) {
    Title t;
    ConfirmedPlayer(t);
    const Page40 page;
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint == "getrank.php") return R"({"errcd":0,"userrank":126})";
        if (p.endpoint == "getranklist.php") return PageJson(2, 126, page.ids, page.scores, page.names);
        return R"({"errcd":0})";
    };
    // The script has to be in place by now, since the title posts getrank.php while it starts up
    // and a server without a script fails every request.
    t.ToTitle();
    ASSERT_EQ(t.PostsTo("getrank.php").size(), 1u);
    EXPECT_EQ(t.PostsTo("getrank.php")[0].fields.at("score"), "57500");
    EXPECT_EQ(t.TextAt("TitleDecoration/Rank/TextRank"), "Rank: 126");

    // Held only after the title has its rank, so that the page request waits while the checks
    // below look at the connecting notice and the disabled tabs.
    t.server->hold = true;
    t.OpenLeaderBoard();
    game::LeaderBoardDialog& lb = t.lb();
    EXPECT_TRUE(t.Shown(std::string(kDialog) + "Connecting"));
    EXPECT_FALSE(t.Shown(std::string(kDialog) + "Error"));
    EXPECT_FALSE(lb.btnTopRanking->interactable);
    EXPECT_FALSE(lb.btnYourRankPage->interactable);
    EXPECT_EQ(lb.imgBorderTopRanking->color, lb.colorSelectOff);
    EXPECT_EQ(lb.imgBorderYourRank->color, lb.colorSelectOff);
    ASSERT_EQ(t.PostsTo("getranklist.php").size(), 1u);
    const auto& asked = t.PostsTo("getranklist.php")[0].fields;
    EXPECT_EQ(asked.at("page"), "-1");
    EXPECT_EQ(asked.at("limit"), "100");
    EXPECT_EQ(asked.at("score"), "57500");
    EXPECT_TRUE(t.PostsTo("entryrank.php").empty()) << "a confirmed score is not sent again";
    EXPECT_EQ(t.TextAt(kNameText), "User-000016");

    // Frees the requests already made; hold itself stays true, so a request posted after this
    // would wait again.
    t.server->Release();
    t.Frames(10);
    EXPECT_FALSE(t.Shown(std::string(kDialog) + "Connecting"));
    const auto rows = t.RowTexts();
    ASSERT_EQ(rows.size(), 40u);
    // Row 0 ranks 126 - 25 = 101. Its generated name is the id in base 36, padded to six digits:
    // 100 = 2 × 36 + 28 gives 00002S, and the player's 42 = 36 + 6 gives 000016. Scores have a
    // point between the thousands.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"101", "User-00002S", "60.000"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"102", "あい", "59.900"}));
    EXPECT_EQ(rows[25], (std::vector<std::string>{"126", "User-000016", "57.500"}));
    EXPECT_EQ(rows[39], (std::vector<std::string>{"140", "User-00003V", "56.100"}));
    // Asserted rather than expected, because the colour loop and the scroll position below both
    // assume row 25.
    ASSERT_EQ(lb.yourRowIndex(), 25);
    for (size_t i = 0; i < 40; ++i) {
        EXPECT_EQ(lb.Rows()[i]->textName->color, i == 25 ? lb.colorYourRow : lb.colorOtherRow) << i;
    }
    // Keeps the loop above meaningful: with two equal colours it would pass without marking the
    // player's row.
    EXPECT_NE(lb.colorYourRow, lb.colorOtherRow);
    // Row 25's top (its pivot) is 4 + 25 × 50 down the content: -(its y) − view + 2 × its height.
    EXPECT_NEAR(lb.rectContent->anchoredPosition.y, (4 + 25 * 50) - 470 + 2 * 46, 0.5f);
    EXPECT_EQ(lb.imgBorderTopRanking->color, lb.colorSelectOff);
    EXPECT_EQ(lb.imgBorderYourRank->color, lb.colorSelected);
    EXPECT_TRUE(lb.btnTopRanking->interactable);
    EXPECT_TRUE(lb.btnYourRankPage->interactable);
    EXPECT_EQ(t.data().currentRank, 126);
    EXPECT_EQ(t.data().currentRankScore, 57500);

    t.Press(kClose);
    t.Frames(30);
    EXPECT_FALSE(t.Shown("DialogLeaderBoard"));
    EXPECT_TRUE(t.Shown("TitleDecoration"));
    EXPECT_EQ(t.TextAt("TitleDecoration/Rank/TextRank"), "Rank: 126");
}

// The rank line has no rank at first because the title's request fails, so the 7 it shows after
// closing can only have come from the page's userrank.
TEST(LeaderBoardDialog, TheRankLineTakesTheRankThePageBroughtWhenTheDialogCloses) {
    Title t("ja");
    ConfirmedPlayer(t, 850);
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint == "getrank.php") return std::nullopt;  // the title's own request fails
        return PageJson(1, 7, {1, 2, 3, 42, 5, 6}, {950, 900, 900, 850, 850, 800}, {"", "", "", "", "", ""});
    };
    t.ToTitle();
    EXPECT_EQ(t.TextAt("TitleDecoration/Rank/TextRank"), "---- 位");
    t.OpenLeaderBoard();
    std::vector<std::string> ranks;
    for (const auto& r : t.RowTexts()) ranks.push_back(r[0]);
    // The player is row 3 with rank 7, so row 0 has rank 4. Equal scores share the rank of the
    // first of them and the next score skips ahead: 950 is 4, both 900s are 5, both 850s are 7,
    // and 800 is 9.
    EXPECT_EQ(ranks, (std::vector<std::string>{"4", "5", "5", "7", "7", "9"}));
    EXPECT_EQ(t.data().currentRank, 7);
    t.Press(kClose);
    EXPECT_EQ(t.TextAt("TitleDecoration/Rank/TextRank"), "7 位");
}

// The answer depends on the page asked for, so the rows show which request the dialog used. The
// top page comes with userrank 0 and its ranks count from 1: 900, 900, 800, 800, 700 become 1, 1,
// 3, 3, 5.
TEST(LeaderBoardDialog, TheTopTabAsksForPageZeroAndTheTabsSwapTheirBorders) {
    Title t;
    ConfirmedPlayer(t, 800);
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint != "getranklist.php") return R"({"errcd":0})";
        if (p.fields.at("page") == "0")
            return PageJson(0, 0, {1, 2, 42, 4, 5}, {900, 900, 800, 800, 700}, {"", "", "", "", ""});
        return PageJson(1, 3, {42}, {800}, {""});
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    game::LeaderBoardDialog& lb = t.lb();
    t.Press(kTopTab);
    t.Frames(5);
    const auto top = t.PostsTo("getranklist.php").back().fields;
    EXPECT_EQ(top.at("page"), "0");
    EXPECT_EQ(top.at("score"), "") << "the top page carries no score";
    // A yourScore of -1 stands for no score here; the form field goes out empty instead of
    // carrying the -1.
    EXPECT_EQ(lb.yourScore, -1);
    std::vector<std::string> ranks;
    for (const auto& r : t.RowTexts()) ranks.push_back(r[0]);
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "1", "3", "3", "5"}));
    // The player is found by id: row 3 has the same score of 800, but row 2 has id 42.
    EXPECT_EQ(lb.yourRowIndex(), 2);
    EXPECT_EQ(lb.imgBorderTopRanking->color, lb.colorSelected);
    EXPECT_EQ(lb.imgBorderYourRank->color, lb.colorSelectOff);

    t.Press(kYourTab);
    t.Frames(5);
    // The player's own page is asked for as -1, and the server decides which page that is; the
    // script answers with page 1.
    EXPECT_EQ(t.PostsTo("getranklist.php").back().fields.at("page"), "-1");
    ASSERT_EQ(t.RowTexts().size(), 1u) << "the rows of the earlier page are gone";
    EXPECT_EQ(t.RowTexts()[0][0], "3");
    EXPECT_EQ(lb.imgBorderYourRank->color, lb.colorSelected);
}

// Counts the posts to entryrank.php step by step: one at the opening, which fails, still one after
// the top tab, two after the next press of the other tab, which succeeds, and still two after a
// further press.
TEST(LeaderBoardDialog, APendingScoreGoesOutAgainAtEachOpeningOfTheYourRankPageUntilTheServerTakesIt) {
    Title t;
    t.data().SetUserIDPW("42", "0007");
    t.data().SetSendingScore(4321);  // pending
    bool acceptScores = false;
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint == "entryrank.php") {
            // No answer at all, so the score has to stay pending. The page request is answered
            // regardless, which is why the tabs can still be pressed afterwards.
            if (!acceptScores) return std::nullopt;
            return R"({"errcd":0,"score":4321})";
        }
        return PageJson(1, 1, {42}, {4321}, {""});
    };
    t.ToTitle();
    EXPECT_TRUE(t.PostsTo("getrank.php").empty()) << "no rank for a score the server has not taken";
    t.OpenLeaderBoard();
    ASSERT_EQ(t.PostsTo("entryrank.php").size(), 1u);
    EXPECT_EQ(t.PostsTo("entryrank.php")[0].fields.at("diu"), "42");
    EXPECT_EQ(t.PostsTo("entryrank.php")[0].fields.at("score"), "4321");
    // The page is requested with the pending score, although the server has not accepted it.
    EXPECT_EQ(t.PostsTo("getranklist.php")[0].fields.at("score"), "4321");
    EXPECT_FALSE(t.data().isSentScoreForRanking());

    t.Press(kTopTab);
    t.Frames(5);
    EXPECT_EQ(t.PostsTo("entryrank.php").size(), 1u) << "the top page sends no score";
    acceptScores = true;
    t.Press(kYourTab);
    t.Frames(5);
    EXPECT_EQ(t.PostsTo("entryrank.php").size(), 2u);
    EXPECT_TRUE(t.data().isSentScoreForRanking());
    t.Press(kYourTab);
    t.Frames(5);
    EXPECT_EQ(t.PostsTo("entryrank.php").size(), 2u) << "a confirmed score is not sent again";
}

// Runs the same visit for four kinds of bad answer, from a failed transport to valid JSON with a
// string where a list belongs. They must all look alike to the player: the error notice, no rows
// and no usable tab.
TEST(LeaderBoardDialog, AFailedPageShowsTheErrorWithBothTabsOffAndReopeningTriesAgain) {
    struct Case {
        const char* what;
        std::optional<std::string> body;
    };
    for (const Case& c : {Case{"no answer", std::nullopt}, Case{"an error code", R"({"errcd":3})"},
                          Case{"not JSON", "<html>busy</html>"},
                          Case{"a list of the wrong type", R"({"errcd":0,"list_score":"high"})"}}) {
        SCOPED_TRACE(c.what);
        // A new Title for each case means a new temporary folder and app, so nothing saved or
        // shown in one case reaches the next.
        Title t;
        ConfirmedPlayer(t, 800);
        bool fail = true;
        t.server->respond = [&](const Post& p) -> std::optional<std::string> {
            // The other endpoints refuse as well, so the recovery below depends on the page answer
            // alone.
            if (p.endpoint != "getranklist.php") return R"({"errcd":1})";
            if (fail) return c.body;
            return PageJson(1, 2, {9, 42}, {900, 800}, {"", ""});
        };
        t.ToTitle();
        t.OpenLeaderBoard();
        EXPECT_TRUE(t.Shown(std::string(kDialog) + "Error"));
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "Connecting"));
        EXPECT_FALSE(t.lb().btnTopRanking->interactable);
        EXPECT_FALSE(t.lb().btnYourRankPage->interactable);
        EXPECT_TRUE(t.lb().Rows().empty());
        t.Press(kClose);
        t.Frames(30);
        // With both tabs off, closing and opening again is the way to retry. The flag is read when
        // the request is polled, so the second opening gets the good page.
        fail = false;
        t.OpenLeaderBoard();
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "Error"));
        EXPECT_EQ(t.RowTexts().size(), 2u);
        EXPECT_TRUE(t.lb().btnTopRanking->interactable);
    }
}

// Two openings wait at the same time and are then released together. The list must show the second
// answer's two rows, even though the first opening's request is answered as well.
TEST(LeaderBoardDialog, AnAnswerForAnEarlierOpeningChangesNothing) {
    Title t;
    ConfirmedPlayer(t, 800);
    int pages = 0;
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint != "getranklist.php") return R"({"errcd":0})";
        // The first opening's answer has one row, the second's two.
        return ++pages == 1 ? PageJson(1, 1, {42}, {800}, {""}) : PageJson(1, 2, {9, 42}, {900, 800}, {"", ""});
    };
    t.ToTitle();
    t.server->hold = true;
    t.OpenLeaderBoard();
    t.Press(kClose);
    t.Frames(30);
    t.OpenLeaderBoard();
    t.server->Release();
    t.Frames(10);
    // Shows that both held requests were really answered; if the first had never been polled, the
    // row count below would prove nothing about late answers.
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(t.RowTexts().size(), 2u);
    EXPECT_FALSE(t.Shown(std::string(kDialog) + "Connecting"));
}

// Sends far more rows than the dialog asks for, with lists that differ in length. The dialog
// should show the first 100 rows, keep its tabs, and log the problem once instead of once per row.
TEST(LeaderBoardDialog, AnInconsistentPageShowsWhatAddsUpAndLogsOneLine) {
    std::vector<int> ids, scores;
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        ids.push_back(i + 1);
        scores.push_back(200000 - i);
        names.push_back(i == 3 ? "bro\\\\u30ken\\\\" : std::string("n").append(std::to_string(i)));
    }
    ids.pop_back();  // one id short
    Title t;
    ConfirmedPlayer(t, 800);
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint != "getranklist.php") return R"({"errcd":0})";
        return PageJson(0, 0, ids, scores, names);
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    // The opening has already received this same answer, so logging and capture start only now;
    // the count below is then for the top tab's answer alone.
    engine::Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    t.Press(kTopTab);
    t.Frames(5);
    const std::string log = testing::internal::GetCapturedStderr();
    engine::Log::SetEnabled(false);
    size_t lines = 0;
    // Each search starts one character after the last hit, so repeated messages are counted one by
    // one.
    for (size_t at = log.find("page answer kept"); at != std::string::npos; at = log.find("page answer kept", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find("unequal lengths"), std::string::npos) << log;
    const auto rows = t.RowTexts();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "n0", "200.000"}));
    EXPECT_EQ(rows[99][0], "100");
    EXPECT_TRUE(t.lb().btnTopRanking->interactable);
}

// An answer without any lists is a success with nothing in it, unlike a failed page: its own
// notice appears and the tabs stay on, so the next press can bring rows and clear the notice.
TEST(LeaderBoardDialog, APageWithoutRowsSaysSoAndKeepsTheTabs) {
    Title t("ja");
    ConfirmedPlayer(t, 800);
    bool empty = true;
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint != "getranklist.php") return R"({"errcd":0})";
        return empty ? R"({"errcd":0,"page":0})" : PageJson(0, 0, {42}, {800}, {""});
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    EXPECT_TRUE(t.Shown(std::string(kDialog) + "Empty"));
    // The expected text is taken from the dialog itself, so rewording it does not break the test,
    // while a text in the wrong language does.
    EXPECT_EQ(t.TextAt(std::string(kDialog) + "Empty/Box/Text"), game::LeaderBoardDialog::EmptyText(true));
    EXPECT_FALSE(t.Shown(std::string(kDialog) + "Error"));
    EXPECT_TRUE(t.lb().btnTopRanking->interactable);
    empty = false;
    t.Press(kTopTab);
    t.Frames(5);
    EXPECT_FALSE(t.Shown(std::string(kDialog) + "Empty"));
    EXPECT_EQ(t.RowTexts().size(), 1u);
}

TEST(LeaderBoardDialog, UpDownPageHomeAndEndScrollTheListButNotWhileTheNameIsEdited) {
    Title t;
    ConfirmedPlayer(t, 60000);
    Page40 page;
    page.ids[25] = 125;  // the player is not on the page, so nothing scrolls by itself
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint != "getranklist.php") return R"({"errcd":0})";
        return PageJson(0, 0, page.ids, page.scores, page.names);
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    t.Press(kTopTab);
    t.Frames(5);
    engine::RectTransform& content = *t.lb().rectContent;
    // The content is 4 + 40 rows of 46 + 39 gaps of 4 + 4 = 2004 high, and the view shows 470 of
    // it, so scrolling ends at 1534.
    const float maxY = 4 + 40 * 46 + 39 * 4 + 4 - 470;
    struct Step {
        engine::Key key;
        float y;
    };
    // Every step goes on from the position the last one left, so their order matters. Up and Down
    // move by one row height of 46, and PageUp and PageDown by the view less one row, 470 - 46 =
    // 424. Down at the end and Up at the start must stay where they are.
    for (const Step& s :
         {Step{engine::Key::Down, 46}, Step{engine::Key::Down, 92}, Step{engine::Key::Up, 46},
          Step{engine::Key::PageDown, 46 + 424}, Step{engine::Key::End, maxY}, Step{engine::Key::Down, maxY},
          Step{engine::Key::PageUp, maxY - 424}, Step{engine::Key::Home, 0}, Step{engine::Key::Up, 0}}) {
        t.Key(s.key);
        EXPECT_NEAR(content.anchoredPosition.y, s.y, 0.5f) << static_cast<int>(s.key);
    }
    t.Press(kName);
    ASSERT_TRUE(t.lb().isEditingName());
    // The list is at 0 here, so an End key that reached it would move it all the way to 1534.
    t.Key(engine::Key::End);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 0.5f) << "the keys belong to the name editor";
}

// One edit of the name: the text left in the field, whether that posts anything, and what is
// posted and shown. The sent text is compared only when sends is true.
struct NameCase {
    const char* what;
    std::string typed;
    bool sends;
    std::string sent;
    std::string shown;
};

TEST(LeaderBoardName, WhatAnEditSendsAndShows) {
    // A name of nothing but spaces, full-width ones included, is sent empty and shown as the
    // generated name. A long name is sent whole but shown cut to 16 characters, not bytes: the 18
    // kana lose their last two, れそ.
    const NameCase cases[] = {
        {"unchanged", "User-000016", false, "", "User-000016"},
        {"spaces only", "   ", true, "", "User-000016"},
        {"full-width spaces only", "\u3000\u3000", true, "", "User-000016"},
        {"a 20-character name", "ABCDEFGHIJKLMNOPQRST", true, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
        {"a long Japanese name", "いろはにほへとちりぬるをわかよたれそ", true, "いろはにほへとちりぬるをわかよたれそ",
         "いろはにほへとちりぬるをわかよた"},
        {"a short name", "Aiko", true, "Aiko", "Aiko"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Title t;
        ConfirmedPlayer(t, 800);
        t.server->respond = [&](const Post& p) -> std::optional<std::string> {
            if (p.endpoint == "updatelbname.php") return R"({"errcd":1})";  // refused: the shown name stays
            return PageJson(1, 1, {42}, {800}, {""});
        };
        t.ToTitle();
        t.OpenLeaderBoard();
        game::LeaderBoardDialog& lb = t.lb();
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "YourName/InputName"));
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "Note"));
        t.Press(kName);
        EXPECT_TRUE(t.Shown(std::string(kDialog) + "YourName/InputName"));
        EXPECT_TRUE(t.Shown(std::string(kDialog) + "Note"));
        EXPECT_TRUE(lb.inputName->isFocused());
        // The name from before the edit; the first case leaves exactly this text in the field and
        // must post nothing.
        EXPECT_EQ(lb.tmpPrevEditName, "User-000016");
        lb.inputName->SetText(c.typed);
        lb.inputName->DeactivateInputField();  // as a tap elsewhere ends it
        t.Frames(5);
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "YourName/InputName"));
        EXPECT_FALSE(t.Shown(std::string(kDialog) + "Note"));
        const auto posts = t.PostsTo("updatelbname.php");
        // Asserted because posts[0] is read next, which needs at least one post.
        ASSERT_EQ(posts.size(), c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(posts[0].fields.at("diu"), "42");
            EXPECT_EQ(posts[0].fields.at("lbname"), c.sent);
        }
        EXPECT_EQ(t.TextAt(kNameText), c.shown);
        EXPECT_EQ(t.data().sLBName(), "") << "a refused name is not stored";
        // Loads the page again, which drops the name shown from the refused edit.
        t.Press(kYourTab);
        t.Frames(5);
        EXPECT_EQ(t.TextAt(kNameText), "User-000016") << "a reload shows the stored (here generated) name";
    }
}

// Typed as a player types it: the keyboard's committed text after an input method's
// composition, Return to finish; the server's escaped answer is what is kept.
TEST(LeaderBoardName, AJapaneseNameTypedThroughTheInputMethodIsStoredAsTheServerAnswersAndSaved) {
    Title t("ja");
    ConfirmedPlayer(t, 800);
    t.server->respond = [&](const Post& p) -> std::optional<std::string> {
        if (p.endpoint == "updatelbname.php") return R"({"errcd":0,"lbname":"\\u30b4\\u30eb\\u30d5\\u592a\\u90ce"})";
        return PageJson(1, 2, {9, 42}, {900, 800}, {"", ""});
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    game::LeaderBoardDialog& lb = t.lb();
    t.Press(kName);
    engine::Input& in = *t.world().GetSystem<engine::Input>();
    // The editor opens with the generated name in it; emptying it makes the typed text the whole
    // name.
    lb.inputName->SetText("");
    in.QueueComposition("ごるふたろう");
    t.Frames(1);
    EXPECT_EQ(t.lb().inputName->textComponent->text, "ごるふたろう") << "the composition shows while typed";
    // The composition is ended before the finished text is queued, so the kana on screen are
    // replaced by the committed name instead of being added to it.
    in.QueueComposition("");
    in.QueueText("ゴルフ太郎");
    t.Frames(1);
    t.Key(engine::Key::Return);
    t.Frames(5);
    const auto posts = t.PostsTo("updatelbname.php");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].fields.at("lbname"), "ゴルフ太郎");
    EXPECT_EQ(t.data().sLBName(), "ゴルフ太郎");
    EXPECT_EQ(t.TextAt(kNameText), "ゴルフ太郎");
    ASSERT_EQ(lb.yourRowIndex(), 1);
    EXPECT_EQ(t.RowTexts()[1][1], "ゴルフ太郎") << "the player's row shows the new name at once";
    EXPECT_EQ(t.RowTexts()[0][1], "User-000009");

    // Ends the first app before the second starts on the same folder, so the name below can only
    // come from disk. References such as lb are invalid from here on.
    t.app.reset();
    t.Start("ja");
    EXPECT_EQ(t.data().sLBName(), "ゴルフ太郎") << "the name was saved";
}

TEST(LeaderBoardDialog, OpensAndClosesWithTheDialogsClips) {
    Title t;
    ConfirmedPlayer(t, 800);
    t.server->respond = [](const Post&) -> std::optional<std::string> { return PageJson(1, 1, {42}, {800}, {""}); };
    t.ToTitle();
    // Press runs only three frames, which catches the fade partway; OpenLeaderBoard would run
    // twenty more.
    t.Press("TitleDecoration/ButtonLeaderBoard");
    engine::GameObject& panel = *t.Find("DialogLeaderBoard");
    const auto* group = panel.GetComponent<engine::CanvasGroup>();
    const engine::Transform& card = t.Find("DialogLeaderBoard/Card")->transform();
    EXPECT_LT(group->alpha, 1) << "the backdrop fades in";
    t.Frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(card.localScale().x, 1);
    t.Press(kClose);
    // The panel has to stay active while its closing clip runs, and is switched off only when the
    // clip is over.
    EXPECT_TRUE(panel.activeSelf()) << "the closing clip plays first";
    EXPECT_LT(card.localScale().x, 1.05f);
    t.Frames(30);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(t.title()->lbDialog->dialog->isOpened);
}

}  // namespace

namespace {

// The clear's own send, from the game scene, with the scripted server refusing or taking it.
TEST(LeaderBoardScore, AnUnsentScoreSurvivesARestartAndTheNextClearSendsTheLargerOfTheTwo) {
    lbtest::Title t;
    bool accept = false;
    t.server->respond = [&](const lbtest::Post& p) -> std::optional<std::string> {
        if (p.endpoint == "entryrank.php" && !accept) return std::nullopt;
        return R"({"errcd":0})";
    };
    // Sends a score the way a cleared course does. The level is chosen before the scene loads, and
    // two frames pass before the controller is used. A failed assertion in here leaves only this
    // lambda, not the test.
    auto clear = [&] {
        game::AppManager::currentSelectLevel(t.world()) = 0;
        ASSERT_TRUE(t.world().LoadSceneImmediate("Game"));
        t.Frames(2);
        t.world().FindObjectOfType<game::GameController>()->SendScoreToRanking();
        t.Frames(5);
    };
    t.data().SetUserIDPW("42", "0007");
    t.data().SetCourseStarData(0, 3);
    t.data().SetCourseScore(0, 2);
    t.data().SetSendingScore(9000);  // an earlier, higher score the server never took
    // Puts the pending 9000 on disk before anything is sent.
    t.data().SaveDisk();
    clear();
    ASSERT_EQ(t.PostsTo("entryrank.php").size(), 1u);
    EXPECT_EQ(t.PostsTo("entryrank.php")[0].fields.at("score"), "9000") << "not the clear's own 3998";
    EXPECT_FALSE(t.data().isSentScoreForRanking());

    t.app.reset();
    // The record of posts belongs to the fixture and survives the restart, so it is emptied to
    // count the second run from zero.
    t.posts.clear();
    t.Start();
    EXPECT_EQ(t.data().scoreForRanking(), 9000);
    EXPECT_FALSE(t.data().isSentScoreForRanking()) << "the pending flag is kept across the restart";
    accept = true;
    // Start installs a new server without a script, so the answer function has to be set again.
    t.server->respond = [&](const lbtest::Post&) -> std::optional<std::string> { return R"({"errcd":0})"; };
    clear();
    ASSERT_EQ(t.PostsTo("entryrank.php").size(), 1u);
    EXPECT_EQ(t.PostsTo("entryrank.php")[0].fields.at("score"), "9000");
    EXPECT_TRUE(t.data().isSentScoreForRanking());
    clear();
    EXPECT_EQ(t.PostsTo("entryrank.php").size(), 1u) << "3998 does not improve the confirmed 9000";
}

}  // namespace

namespace {

// The name post and a page request are both under way at once. The page answer has an empty name
// for the player, so the row shows Aiko only if the stored name is applied to it.
TEST(LeaderBoardName, ANameStoredWhileAnotherPageLoadedIsShownWhenItsAnswerComes) {
    Title t;
    ConfirmedPlayer(t, 800);
    t.server->respond = [&](const lbtest::Post& p) -> std::optional<std::string> {
        if (p.endpoint == "updatelbname.php") return R"({"errcd":0,"lbname":"Aiko"})";
        return PageJson(1, 1, {42}, {800}, {""});
    };
    t.ToTitle();
    t.OpenLeaderBoard();
    game::LeaderBoardDialog& lb = t.lb();
    t.Press(kName);
    lb.inputName->SetText("Aiko");
    // Set before the editing ends, so that the name post itself is held and the tab press below
    // finds no new name stored yet.
    t.server->hold = true;
    lb.inputName->DeactivateInputField();
    t.Press(kTopTab);  // reloads with the name stored so far: the generated one
    EXPECT_EQ(t.TextAt(kNameText), "User-000016");
    // Lets both the name post and the page request answer; hold is then cleared so that later
    // requests are not parked.
    t.server->Release();
    t.server->hold = false;
    t.Frames(5);
    EXPECT_EQ(t.data().sLBName(), "Aiko");
    EXPECT_EQ(t.TextAt(kNameText), "Aiko");
    EXPECT_EQ(lb.inputName->text(), "Aiko");
    ASSERT_EQ(t.RowTexts().size(), 1u);
    EXPECT_EQ(t.RowTexts()[0][1], "Aiko") << "the player's row takes the stored name too";
}

}  // namespace
