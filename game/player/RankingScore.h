// The one number the game server ranks players by: the star total in the thousands
// and a stroke bonus below them, so more stars always win and fewer strokes break
// ties. The rules here decide what a clear hands to the server, given what the
// player data already holds (the last prepared score and whether the server
// confirmed it); the request itself is the caller's.
#pragma once

#include <optional>
#include <string>

namespace game {

class RankingScore {
public:
    /// Strokes at or past which the stroke bonus is 0.
    static constexpr int kStrokeBonusLimit = 1000;

    /// 1000 × totalStars + max(0, 1000 − totalStrokes).
    static int Of(int totalStars, int totalStrokes);
    /// The score a clear sends when it makes `score`, given the stored score `stored` and
    /// whether the server confirmed it: none when a confirmed score is at least as high; the
    /// larger of the two while the stored one is still pending.
    static std::optional<int> ToSend(int score, int stored, bool storedConfirmed);
    /// The score as the player reads it: divided by 1000 with exactly three decimals ("56.789").
    static std::string Text(int score);
};

}  // namespace game
