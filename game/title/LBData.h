// One row of the leaderboard as the dialog shows it.
#pragma once

#include <string>

namespace game {

struct LBData {
    int rank = 0;          ///< from 1; 0 = no rank known (shown as "-")
    int userid = 0;        ///< the player's server id
    std::string username;  ///< decoded and printable; empty when the player chose no name
    int score = 0;         ///< ranking score (RankingScore)
};

}  // namespace game
