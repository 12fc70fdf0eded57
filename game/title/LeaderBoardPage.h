// One page of the leaderboard read from the game server's answer: the rows, their
// ranks and which of them are the player's. Pure rules, so every case can be checked
// without a scene.
//
// The answer is outside input. Only what is consistent is kept: rows up to the
// shortest of the three lists (none when one is missing) and at most the page limit;
// names are decoded, and a name whose escapes are broken keeps its raw text; invalid
// UTF-8 and control characters are dropped from names either way. Whatever was
// wrong is gathered into one line for the log.
//
// Ranks on the top page (page 0) are standard competition ranks (900, 900, 800 rank
// 1, 1, 3). A page around the player is ranked from its first row, whose rank is
// userrank less the rows above the player's score; the rest follow as on the top
// page. Two cases the server may hand us that this count cannot rank:
//  - the first row ties the player's score: no row lies above it, so it takes
//    userrank itself (ties share a rank) and the page is ranked from it;
//  - no row has the player's score: the rows above that score still count back from
//    userrank − 1 (the player would sit just below them); when every row scores below
//    the player there is nothing to count from.
// A page that cannot be ranked (that last case, a userrank below 1, or more rows above
// the player than ranks above userrank) shows every rank as "-" rather than a guess.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/player/WebRequestData.h"
#include "game/title/LBData.h"

namespace game {

class LeaderBoardPage {
public:
    std::vector<LBData> rows;  ///< in the server's order, ranked
    bool isTopPage = true;     ///< the answer's page was 0
    /// Index of the row the player's score is placed at: the last row whose score equals the
    /// page's score, else the last row; -1 without rows or on the top page.
    int yourScoreIndex = -1;
    /// Index of the player's own row: the last whose user id is the player's; -1 when none.
    int yourRow = -1;
    /// What was inconsistent in the answer, "; "-separated; empty when nothing was.
    std::string problems;

    /// Reads `answer` (a successful one) for the page asked with `yourScore` (-1 for the top
    /// page) by the player with server id `userID`, keeping at most `limit` rows.
    static LeaderBoardPage Read(const WebRequestData& answer, int yourScore, const std::string& userID, size_t limit);

    /// Standard competition ranks from 1 over rows in descending score order.
    static void RankTopPage(std::vector<LBData>& rows);
    /// Ranks a page around the player whose score `yourScore` has rank `userrank` and sits at
    /// row `y`; false (every rank 0) when the page cannot be ranked (see above).
    static bool RankAroundPlayer(std::vector<LBData>& rows, int userrank, int yourScore, int y);
    /// A name from the answer as it can be shown: escapes decoded (a broken escape keeps the
    /// raw text), invalid bytes and control characters dropped; `clean` false when anything
    /// had to be dropped or the escapes were broken.
    static std::string ShowableName(const std::string& raw, bool& clean);
};

}  // namespace game
