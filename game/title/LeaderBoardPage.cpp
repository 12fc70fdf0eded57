/*
 * Turns a raw server answer into rows that can be shown, keeping what is consistent and noting the
 * rest in `problems` instead of rejecting the page. Read pairs up the three lists, cleans each
 * name and finds the player's row, then has the ranks worked out. The answer carries no rank per
 * row, so both ranking methods settle the first row's rank and let RankFromFirstRow derive the
 * others from the scores.
 */
#include "game/title/LeaderBoardPage.h"

#include <algorithm>
#include <optional>

#include "engine/core/Utf8.h"
#include "game/player/EscapedText.h"

namespace game {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Bytes a UTF-8 sequence starting with `lead` claims; 0 for a byte that cannot start one.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Ranks every row after the first from the row before it: a tie shares the rank, a
// lower score takes the current rank plus the rows that shared it.
void RankFromFirstRow(std::vector<LBData>& rows) {
    // The list must not be empty. With a first rank of 3, scores 90, 90, 80 give 3, 3, 5: the tie
    // raises `sharing` to 2, which the lower score then adds.
    int current = rows.front().rank;
    int sharing = 1;
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].score == rows[i - 1].score) {
            ++sharing;
        } else {
            current += sharing;
            sharing = 1;
        }
        rows[i].rank = current;
    }
}

void Join(std::string& out, const std::string& part) {
    if (!out.empty()) out += "; ";
    out += part;
}

}  // namespace

std::string LeaderBoardPage::ShowableName(const std::string& raw, bool& clean) {
    const std::optional<std::string> decoded = EscapedText::Unescape(raw);
    clean = decoded.has_value();
    // Text whose escapes cannot be decoded is still shown, taken raw through the same filter.
    const std::string_view text = decoded ? std::string_view(*decoded) : std::string_view(raw);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        const std::optional<std::u32string> cp =
            n == 0 || i + n > text.size() ? std::nullopt : engine::Utf8::Decode(text.substr(i, n));
        if (!cp || cp->size() != 1) {
            clean = false;
            // Only one byte is skipped, so a broken sequence costs no readable character after it:
            // the bytes 41 FF 42 give "AB".
            ++i;
            continue;
        }
        i += n;
        if (IsControl(cp->front())) {
            clean = false;
            continue;
        }
        engine::Utf8::Append(out, cp->front());
    }
    return out;
}

void LeaderBoardPage::RankTopPage(std::vector<LBData>& rows) {
    if (rows.empty()) return;
    rows.front().rank = 1;
    RankFromFirstRow(rows);
}

// Counts back from the player's rank to the first row. With userrank 5, yourScore 70 and scores
// 90, 80, 80, 70, the higher rows get 4, 3, 2 from the bottom up; the first row's 2 is what
// counts, and RankFromFirstRow turns the page into 2, 3, 3, 5. False means no rank could be given,
// and all rows then hold 0.
bool LeaderBoardPage::RankAroundPlayer(std::vector<LBData>& rows, int userrank, int yourScore, int y) {
    for (LBData& r : rows) r.rank = 0;
    if (rows.empty()) return true;
    if (userrank < 1) return false;
    y = std::clamp(y, 0, static_cast<int>(rows.size()) - 1);
    int t = userrank - 1;
    for (int i = y; i >= 0; --i) {
        if (rows[size_t(i)].score > yourScore) rows[size_t(i)].rank = t--;
    }
    // The player's own tie group opens the page: it shares the player's rank.
    if (rows.front().score == yourScore) rows.front().rank = userrank;
    // Fails when the first row scores below the player, which leaves it at 0, or when more rows
    // lie above than the rank allows: userrank 2 with three higher rows counts 1, 0, -1.
    if (rows.front().rank < 1) {
        for (LBData& r : rows) r.rank = 0;
        return false;
    }
    RankFromFirstRow(rows);
    return true;
}

LeaderBoardPage LeaderBoardPage::Read(const WebRequestData& answer, int yourScore, const std::string& userID,
                                      size_t limit) {
    LeaderBoardPage page;
    page.isTopPage = answer.page == 0;
    const std::vector<int>* ids = answer.list_userid ? &*answer.list_userid : nullptr;
    const std::vector<int>* scores = answer.list_score ? &*answer.list_score : nullptr;
    const std::vector<std::string>* names = answer.list_username ? &*answer.list_username : nullptr;
    std::string missing;
    if (!ids) missing += " list_userid";
    if (!scores) missing += " list_score";
    if (!names) missing += " list_username";
    if (!missing.empty()) Join(page.problems, "missing" + missing);
    size_t n = 0;
    if (ids && scores && names) {
        // The shortest list sets the count, so every index below n is valid in all three.
        n = std::min({ids->size(), scores->size(), names->size()});
        if (ids->size() != scores->size() || ids->size() != names->size()) {
            Join(page.problems, "lists of unequal lengths (" + std::to_string(ids->size()) + " ids, " +
                                    std::to_string(scores->size()) + " scores, " + std::to_string(names->size()) +
                                    " names)");
        }
    }
    if (n > limit) {
        Join(page.problems, std::to_string(n - limit) + " rows past the page's " + std::to_string(limit));
        n = limit;
    }
    page.rows.reserve(n);
    int unclean = 0;
    int outOfOrder = 0;
    for (size_t i = 0; i < n; ++i) {
        bool clean = true;
        page.rows.push_back(LBData{0, (*ids)[i], ShowableName((*names)[i], clean), (*scores)[i]});
        if (!clean) ++unclean;
        // Such rows are counted for the log but keep the server's order.
        if (i > 0 && (*scores)[i] > (*scores)[i - 1]) ++outOfOrder;
        // A later match overwrites an earlier one, so yourRow ends at the player's last row.
        if (std::to_string((*ids)[i]) == userID) page.yourRow = static_cast<int>(i);
    }
    if (unclean > 0) Join(page.problems, std::to_string(unclean) + " names with broken escapes or control characters");
    if (outOfOrder > 0) Join(page.problems, std::to_string(outOfOrder) + " rows out of score order");
    if (page.isTopPage) {
        RankTopPage(page.rows);
        return page;
    }
    if (page.rows.empty()) return page;
    // The last row stands in when no row has the player's score. Otherwise the search from the end
    // finds the lowest row of the tie, so the rows above it are all counted.
    page.yourScoreIndex = static_cast<int>(page.rows.size()) - 1;
    for (size_t i = page.rows.size(); i-- > 0;) {
        if (page.rows[i].score == yourScore) {
            page.yourScoreIndex = static_cast<int>(i);
            break;
        }
    }
    if (!RankAroundPlayer(page.rows, answer.userrank, yourScore, page.yourScoreIndex)) {
        Join(page.problems, "no ranks: userrank " + std::to_string(answer.userrank) + " does not fit the page");
    }
    return page;
}

}  // namespace game
