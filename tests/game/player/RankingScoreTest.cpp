// The ranking score's packing, what a clear sends given the stored score, and the
// score as the leaderboard prints it.
#include <gtest/gtest.h>

#include <optional>

#include "game/player/RankingScore.h"

namespace game {
namespace {

TEST(RankingScore, StarsInTheThousandsAndAStrokeBonusThatStopsAtZero) {
    struct Case {
        int stars, strokes, score;
    };
    for (const Case& c :
         {Case{56, 211, 56789}, Case{120, 450, 120550}, Case{300, 1200, 300000}, Case{300, 1000, 300000},
          Case{300, 999, 300001}, Case{1, 1000, 1000}, Case{0, 0, 1000}, Case{3, 2, 3998}}) {
        EXPECT_EQ(RankingScore::Of(c.stars, c.strokes), c.score) << c.stars << " stars, " << c.strokes << " strokes";
    }
}

TEST(RankingScore, AClearSendsOnlyAnImprovementOverAConfirmedScoreAndTheLargerWhilePending) {
    struct Case {
        int score, stored;
        bool confirmed;
        std::optional<int> sent;
    };
    for (const Case& c : {
             Case{5000, 4000, true, 5000},          // better than the confirmed one
             Case{4000, 4000, true, std::nullopt},  // equal: nothing new for the server
             Case{3000, 4000, true, std::nullopt},  // worse
             Case{3000, 4000, false, 4000},         // the pending higher score goes out again
             Case{5000, 4000, false, 5000},         // the new one beats the pending one
             Case{4000, 4000, false, 4000},         // pending and equal: still re-sent
             Case{998, 0, false, 998},              // a first clear of a new player
         }) {
        EXPECT_EQ(RankingScore::ToSend(c.score, c.stored, c.confirmed), c.sent)
            << c.score << " over " << c.stored << (c.confirmed ? " confirmed" : " pending");
    }
}

TEST(RankingScore, ShownInThousandsWithExactlyThreeDecimals) {
    struct Case {
        int score;
        const char* text;
    };
    for (const Case& c : {Case{56789, "56.789"}, Case{300000, "300.000"}, Case{1000, "1.000"}, Case{0, "0.000"},
                          Case{7, "0.007"}, Case{120550, "120.550"}, Case{-1500, "-1.500"},
                          Case{2147483647, "2147483.647"}, Case{-2147483647 - 1, "-2147483.648"}}) {
        EXPECT_EQ(RankingScore::Text(c.score), c.text) << c.score;
    }
}

}  // namespace
}  // namespace game
