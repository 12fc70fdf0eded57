// Which ranking scores a real game can produce. A score packs 1000 x stars and a
// stroke bonus of 1000 - strokes (at least 0); the check texts ship inside every
// game, so the server cannot trust the client and refuses what no play can reach.
#pragma once

#include <cstdint>

namespace server {

class ScoreRules {
public:
    /// Most stars a player can hold: 100 courses, 3 each.
    static constexpr int32_t kMaxStars = 300;

    /// True when 0 <= score <= 300999 and the stroke bonus is at most 1000 - ceil(stars / 3):
    /// every cleared course costs a stroke and gives at most 3 stars.
    static bool Plausible(int64_t score);
};

}  // namespace server
