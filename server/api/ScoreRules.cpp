/*
 * Checks the range, then the bonus against the fewest strokes: 7 stars need 3, so 7997 passes,
 * 7998 fails.
 */
#include "server/api/ScoreRules.h"

namespace server {

bool ScoreRules::Plausible(int64_t score) {
    if (score < 0 || score > int64_t{kMaxStars} * 1000 + 999) return false;
    const int64_t stars = score / 1000;
    const int64_t bonus = score % 1000;
    const int64_t leastStrokes = (stars + 2) / 3;
    return bonus <= 1000 - leastStrokes;
}

}  // namespace server
