/*
 * Fills one row's three texts; SetValues stores a copy first, and whichever of SetValues and Start
 * comes second draws it.
 */
#include "game/title/LBRow.h"

#include <cstdint>

#include "engine/ui/Text.h"
#include "game/player/RankingScore.h"

namespace game {

std::string LBRow::DummyUserName(int userid) {
    static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Widened to 64 bits because negating the smallest int would overflow an int.
    int64_t v = userid;
    if (v < 0) v = -v;
    char digits[8];
    for (int i = 7; i >= 0; --i) {
        digits[i] = kDigits[v % 36];
        v /= 36;
    }
    // An int's magnitude is at most 2147483648, below 36^6 = 2176782336, so the two digits left
    // out are 0 and no two magnitudes share a name.
    return "User-" + std::string(digits + 2, 6);
}

void LBRow::SetValues(const LBData* data) {
    if (data == nullptr) return;
    lbdata = *data;
    if (!isStarted) return;
    Show();
}

void LBRow::Start() {
    isStarted = true;
    if (lbdata) Show();
}

void LBRow::Show() {
    textRank->text = lbdata->rank > 0 ? std::to_string(lbdata->rank) : "-";
    textName->text = lbdata->username.empty() ? DummyUserName(lbdata->userid) : lbdata->username;
    textScore->text = RankingScore::Text(lbdata->score);
}

void LBRow::SetColor(engine::Vec4 c) {
    textRank->color = c;
    textName->color = c;
    textScore->color = c;
}

}  // namespace game
