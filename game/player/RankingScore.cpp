/*
 * Computes a ranking score from stars and strokes, picks which score to send, and formats it for
 * display.
 */
#include "game/player/RankingScore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace game {

int RankingScore::Of(int totalStars, int totalStrokes) {
    return totalStars * 1000 + std::max(0, kStrokeBonusLimit - totalStrokes);
}

std::optional<int> RankingScore::ToSend(int score, int stored, bool storedConfirmed) {
    // An unconfirmed 5000 goes out again even after a clear worth 4000.
    if (!storedConfirmed) return std::max(score, stored);
    if (stored >= score) return std::nullopt;
    return score;
}

// Whole numbers only: a float division would round 56.789 to whatever the nearest double prints.
std::string RankingScore::Text(int score) {
    // Widened first, so negating the lowest int cannot overflow.
    const int64_t v = score;
    const int64_t magnitude = v < 0 ? -v : v;
    char buf[32];
    // The sign is printed separately because -500 / 1000 is 0 and would lose it; -500 gives
    // "-0.500".
    std::snprintf(buf, sizeof buf, "%s%lld.%03lld", v < 0 ? "-" : "", static_cast<long long>(magnitude / 1000),
                  static_cast<long long>(magnitude % 1000));
    return buf;
}

}  // namespace game
