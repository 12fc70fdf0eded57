// The leaderboard's rules without a scene: both rank algorithms, the player's rows,
// the generated names, and what is kept of an inconsistent page answer.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/title/LBRow.h"
#include "game/title/LeaderBoardPage.h"

namespace game {
namespace {

// Checks how leaderboard rows are ranked, named and filtered, using hand-made data and no world or
// server. The rank tests call the two rank functions directly on rows from RowsScoring, whose
// ranks start at 0, so a 0 afterwards means the row got no rank. The answer tests go one level up:
// PageAnswer builds a server answer, and LeaderBoardPage::Read turns it into rows with ranks, the
// player's two row indexes and a text of problems. RanksOf reduces the rows to their ranks, so one
// comparison covers a whole page.
std::vector<LBData> RowsScoring(const std::vector<int>& scores) {
    std::vector<LBData> rows;
    for (size_t i = 0; i < scores.size(); ++i) rows.push_back(LBData{0, int(i) + 1, "", scores[i]});
    return rows;
}

std::vector<int> RanksOf(const std::vector<LBData>& rows) {
    std::vector<int> ranks;
    for (const LBData& r : rows) ranks.push_back(r.rank);
    return ranks;
}

TEST(LeaderBoardRanks, TheTopPageRanksByStandardCompetition) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> ranks;
    };
    // A rank is one more than the number of higher scores, so a tie uses up the ranks behind it:
    // after two rows at 900 the next score is 3rd, and after three rows at 9 the 1 is 4th. An
    // empty page must pass through unharmed.
    for (const Case& c : {Case{{900, 900, 800, 800, 700}, {1, 1, 3, 3, 5}}, Case{{900, 900, 800}, {1, 1, 3}},
                          Case{{5000}, {1}}, Case{{10, 10, 10, 10}, {1, 1, 1, 1}}, Case{{9, 8, 7}, {1, 2, 3}},
                          Case{{9, 9, 9, 1}, {1, 1, 1, 4}}, Case{{}, {}}}) {
        std::vector<LBData> rows = RowsScoring(c.scores);
        LeaderBoardPage::RankTopPage(rows);
        EXPECT_EQ(RanksOf(rows), c.ranks) << ::testing::PrintToString(c.scores);
    }
}

// y is the row the player's score is placed at, as Read finds it.
TEST(LeaderBoardRanks, APageAroundThePlayerCountsBackFromItsRankAndRanksOnFromTheFirstRow) {
    struct Case {
        const char* what;
        std::vector<int> scores;
        int userrank, yourScore, y;
        bool ranked;
        std::vector<int> ranks;
    };
    // In the first case three rows are above the 850 group and the player is 7th, so the first row
    // is 7 - 3 = 4th and the ranks run on 4, 5, 5, 7, 7, 9. With no row at the player's score, the
    // rows above it are counted instead: two rows above rank 10 start the page at 8. Ranking is
    // refused when no row is at or above the player's score, or when the first rank would fall
    // below 1, as with three rows above rank 2.
    const Case cases[] = {
        {"the player in a tie below three rows", {950, 900, 900, 850, 850, 800}, 7, 850, 4, true, {4, 5, 5, 7, 7, 9}},
        {"the player's tie group opens the page", {850, 850, 800, 700}, 12, 850, 1, true, {12, 12, 14, 15}},
        {"the player alone at the top", {850, 800}, 1, 850, 0, true, {1, 2}},
        {"no row has the player's score, rows above and below it", {900, 880, 800}, 5, 850, 2, true, {3, 4, 5}},
        {"no row has the player's score, every row above it", {990, 980}, 10, 850, 1, true, {8, 9}},
        {"no row has the player's score, every row below it", {800, 700}, 5, 850, 1, false, {0, 0}},
        {"a rank of 0", {900, 850}, 0, 850, 1, false, {0, 0}},
        {"a negative rank", {900, 850}, -3, 850, 1, false, {0, 0}},
        {"more rows above the player than ranks above it", {990, 980, 970, 850}, 2, 850, 3, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<LBData> rows = RowsScoring(c.scores);
        // A refusal shows twice: the call returns false and the whole page stays at rank 0, never
        // partly ranked.
        EXPECT_EQ(LeaderBoardPage::RankAroundPlayer(rows, c.userrank, c.yourScore, c.y), c.ranked) << c.what;
        EXPECT_EQ(RanksOf(rows), c.ranks) << c.what;
    }
}

TEST(LeaderBoardRows, GeneratedNamesAreSixBase36DigitsOfTheId) {
    struct Case {
        int id;
        const char* name;
    };
    for (const Case& c :
         {Case{12345, "User-0009IX"}, Case{0, "User-000000"}, Case{35, "User-00000Z"}, Case{36, "User-000010"},
          Case{INT_MAX, "User-ZIK0ZJ"}, Case{-12345, "User-0009IX"}, Case{INT_MIN, "User-ZIK0ZK"}}) {
        EXPECT_EQ(LBRow::DummyUserName(c.id), c.name) << c.id;
    }
}

TEST(LeaderBoardRows, NamesAreDecodedAndWhatCannotBeShownIsDropped) {
    struct Case {
        const char* raw;
        std::string shown;
        bool clean;
    };
    // The escapes are literal backslash text that ShowableName decodes itself; the surrogate pair
    // must join into one four-byte UTF-8 character. Control characters are dropped after decoding,
    // so an escaped tab goes the same way as a raw one. 0xFF and a lead byte without its
    // continuation are dropped as invalid UTF-8.
    for (const Case& c : {
             Case{"Aiko", "Aiko", true},
             Case{"\\u3042\\u3044", "あい", true},
             Case{"\\ud83d\\ude00 golf", "\xF0\x9F\x98\x80 golf", true},
             Case{"back\\\\slash", "back\\slash", true},
             Case{"cut\\u30", "cut\\u30", false},  // a broken escape keeps the raw text
             Case{"end\\", "end\\", false},
             Case{"tab\\there", "tabhere", false},  // the decoded tab is a control character
             Case{"bell\x07 line\nbreak", "bell linebreak", false},
             Case{"\\u0000null", "null", false},
             Case{"bad\xFF\xC3utf8", "badutf8", false},
             Case{"caf\xC3\xA9", "café", true},
             Case{"", "", true},
         }) {
        // Starts as true, so the false cases pass only if ShowableName itself clears it.
        bool clean = true;
        EXPECT_EQ(LeaderBoardPage::ShowableName(c.raw, clean), c.shown) << c.raw;
        EXPECT_EQ(clean, c.clean) << c.raw;
    }
}

WebRequestData PageAnswer(int page, int userrank, std::vector<int> ids, std::vector<int> scores,
                          std::vector<std::string> names) {
    WebRequestData d;
    d.page = page;
    d.userrank = userrank;
    d.list_userid = std::move(ids);
    d.list_score = std::move(scores);
    d.list_username = std::move(names);
    return d;
}

TEST(LeaderBoardPageAnswer, ThePlayersRowIsTheLastWithTheirIdAndTheScoreRowTheLastWithTheirScore) {
    // Id 42 is at indexes 1 and 3 and score 850 at 3 and 4, so taking the last match gives
    // different indexes for the player's row and the score row.
    const WebRequestData a =
        PageAnswer(3, 7, {11, 42, 13, 42, 15, 16}, {950, 900, 900, 850, 850, 800}, {"", "", "", "", "", ""});
    const LeaderBoardPage p = LeaderBoardPage::Read(a, 850, "42", 100);
    EXPECT_FALSE(p.isTopPage);
    EXPECT_EQ(p.yourRow, 3);
    EXPECT_EQ(p.yourScoreIndex, 4);
    EXPECT_EQ(RanksOf(p.rows), (std::vector<int>{4, 5, 5, 7, 7, 9}));
    EXPECT_TRUE(p.problems.empty()) << p.problems;

    // Page 0 is the top page: its ranks come from the scores alone, so a userrank of 0 is no
    // problem here. An id that is not listed and a score of -1 both give index -1.
    const LeaderBoardPage top = LeaderBoardPage::Read(PageAnswer(0, 0, {1, 2}, {9, 8}, {"", ""}), -1, "42", 100);
    EXPECT_TRUE(top.isTopPage);
    EXPECT_EQ(top.yourRow, -1);
    EXPECT_EQ(top.yourScoreIndex, -1);
    EXPECT_EQ(RanksOf(top.rows), (std::vector<int>{1, 2}));
}

TEST(LeaderBoardPageAnswer, OnlyTheConsistentPartOfABadAnswerIsKept) {
    std::vector<int> manyIds, manyScores;
    std::vector<std::string> manyNames;
    for (int i = 0; i < 10000; ++i) {
        manyIds.push_back(i + 1);
        manyScores.push_back(300000 - i);
        manyNames.push_back(std::string("p").append(std::to_string(i)));
    }
    struct Case {
        const char* what;
        WebRequestData answer;
        size_t rows;
        std::vector<int> firstRanks;
        const char* problem;  ///< a part of the problems line
    };
    WebRequestData noNames = PageAnswer(0, 0, {1, 2}, {9, 8}, {});
    // An absent list differs from an empty one: the optional has to be reset to count as missing.
    noNames.list_username.reset();
    WebRequestData nothing;
    // Lists of 3, 2 and 4 entries are cut to the shortest, 2 rows, while one absent list leaves no
    // rows at all. A bad userrank costs only the ranks, and the rows stay. Scores 5, 9, 9 are not
    // sorted: each run of equal scores takes the position where it starts, giving 1, 2, 2.
    const Case cases[] = {
        {"unequal lists", PageAnswer(0, 0, {1, 2, 3}, {9, 8}, {"a", "b", "c", "d"}), 2, {1, 2}, "unequal lengths"},
        {"a missing list", noNames, 0, {}, "missing list_username"},
        {"no lists at all", nothing, 0, {}, "missing list_userid list_score list_username"},
        {"10,000 rows", PageAnswer(0, 0, manyIds, manyScores, manyNames), 100, {1, 2, 3}, "9900 rows past"},
        {"a negative rank", PageAnswer(2, -5, {1, 2}, {900, 850}, {"", ""}), 2, {0, 0}, "userrank -5"},
        {"broken names", PageAnswer(0, 0, {1, 2}, {9, 8}, {"ok\\u30", "x\x01y"}), 2, {1, 2}, "2 names"},
        {"scores out of order", PageAnswer(0, 0, {1, 2, 3}, {5, 9, 9}, {"", "", ""}), 3, {1, 2, 2}, "out of score"},
    };
    for (const Case& c : cases) {
        // 850 is the second row's score in the negative rank case, so only the rank itself can be
        // what stops the ranking there.
        const LeaderBoardPage p = LeaderBoardPage::Read(c.answer, c.answer.page == 0 ? -1 : 850, "1", 100);
        EXPECT_EQ(p.rows.size(), c.rows) << c.what;
        std::vector<int> ranks = RanksOf(p.rows);
        // Compares just the leading ranks, so the 100-row case need not list them all. Taking the
        // smaller size keeps a result that is too short from being padded with zeros.
        ranks.resize(std::min(ranks.size(), c.firstRanks.size()));
        EXPECT_EQ(ranks, c.firstRanks) << c.what;
        EXPECT_NE(p.problems.find(c.problem), std::string::npos) << c.what << ": " << p.problems;
    }
}

}  // namespace
}  // namespace game
