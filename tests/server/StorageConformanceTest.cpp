// Every storage backend answers the request handlers' questions the same way: each case
// here runs once per backend, on a fresh, empty store of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/ops/AdminCommands.h"
#include "server/storage/Storage.h"
#if KELVARIN_SERVER_POSTGRES
#include "server/storage/PostgresStorage.h"
#include "tests/server/PgTestSchema.h"
#endif

namespace server {
namespace {

/// Where one test's store lives; opening it twice opens the same players.
class Place {
public:
    // Places are owned and destroyed through a std::unique_ptr<Place>, so the destructor has to be
    // virtual or the derived class's cleanup would not run.
    virtual ~Place() = default;
    /// Empty when the backend can run here, else one line saying why not.
    virtual std::string SkipReason() const { return {}; }
    // Reopen calls this again on the same object, so every call has to lead to the same stored
    // data. A null result means failure, and the text in error is then printed by the fixture.
    virtual std::unique_ptr<Storage> Open(std::string& error) = 0;
};

#if KELVARIN_TEST_SQLITE_STORAGE
class SqlitePlace : public Place {
public:
    // Two random numbers go into the directory name so that tests running at the same time, in
    // this process or another, do not end up sharing a database file.
    SqlitePlace() {
        std::random_device random;
        dir_ = std::filesystem::temp_directory_path() /
               ("kelvarin-storage-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(dir_);
    }
    ~SqlitePlace() override {
        // The error_code overload reports failure instead of throwing. An exception leaving a
        // destructor would end the whole test program, while a leftover temporary directory does
        // no harm to the results.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::unique_ptr<Storage> Open(std::string& error) override {
        return OpenStorage((dir_ / "players.db").string(), error);
    }

private:
    std::filesystem::path dir_;
};
#endif

#if KELVARIN_SERVER_POSTGRES
class PostgresPlace : public Place {
public:
    // The schema decides whether the backend can run. SetUp asks this before its first Open, so a
    // machine without a usable database skips the case instead of failing it.
    std::string SkipReason() const override { return schema_.Available() ? std::string() : schema_.SkipReason(); }
    std::unique_ptr<Storage> Open(std::string& error) override { return OpenPostgresStorage(schema_.Url(), error); }

private:
    test::PgTestSchema schema_;
};
#endif

// One value of the test parameter. It holds a factory and not a Place, so listing the backends
// creates no directory or schema, and every test gets a place of its own.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<Place>()> makePlace;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it,
// failures would show the struct as raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

// The list depends on the build's macros and is empty when neither backend is compiled in. In that
// case the suite has no instances to run.
std::vector<Backend> Backends() {
    std::vector<Backend> backends;
#if KELVARIN_TEST_SQLITE_STORAGE
    backends.push_back({"SQLite", [] { return std::make_unique<SqlitePlace>(); }});
#endif
#if KELVARIN_SERVER_POSTGRES
    backends.push_back({"PostgreSQL", [] { return std::make_unique<PostgresPlace>(); }});
#endif
    return backends;
}

/// The highest ranking score a game can reach (300 stars, no stroke bonus left over).
constexpr int32_t MaxScore = 300999;

/// (user id, score) pairs in ranking order.
using Ranking = std::vector<std::pair<int64_t, int32_t>>;

// Drops the other row fields so that a page can be compared with an expected ranking by a plain
// ==.
Ranking IdsAndScores(const std::vector<RankRow>& rows) {
    Ranking out;
    for (const RankRow& row : rows) out.emplace_back(row.userId, row.score);
    return out;
}

class StorageConformanceTest : public ::testing::TestWithParam<Backend> {
protected:
    // GTEST_SKIP returns from SetUp before a store is opened, and GoogleTest then does not run the
    // test body, so no test sees a null store_ after a skip.
    void SetUp() override {
        place_ = GetParam().makePlace();
        if (const std::string why = place_->SkipReason(); !why.empty()) GTEST_SKIP() << why;
        Reopen();
    }

    /// Closes the store (if open) and opens the same place again.
    void Reopen() {
        // The old store is closed before the new one is opened. Assigning the new one directly
        // would have both open on the same data for a moment, and a reopening test would not prove
        // that the data outlived the first store.
        store_.reset();
        std::string error;
        store_ = place_->Open(error);
        ASSERT_NE(store_, nullptr) << error;
    }

    // Creates a player without a score. ASSERT macros cannot be used in a function that returns a
    // value, so a failed creation is recorded with EXPECT and yields 0, an id that no player has.
    int64_t AddPlayer() {
        const std::optional<int64_t> id = store_->CreateUser({"Linux 6.1", "desktop", false});
        EXPECT_TRUE(id.has_value());
        return id.value_or(0);
    }

    /// Gives every score to a new player, in order; returns their ids.
    std::vector<int64_t> RankedPlayers(const std::vector<int32_t>& scores) {
        std::vector<int64_t> ids;
        for (const int32_t score : scores) {
            // Ids follow the order of the scores. Tests that write down an expected tie order by
            // position in this list rely on each new id being greater than the one before.
            ids.push_back(AddPlayer());
            EXPECT_EQ(store_->SubmitScore(ids.back(), score), StoreStatus::Ok);
        }
        return ids;
    }

    std::vector<RankRow> AllRows() {
        // The limit is far above the few players that the callers create, so one page holds the
        // whole ranking.
        const auto rows = store_->Rows(0, 1000);
        EXPECT_TRUE(rows.has_value());
        return rows.value_or(std::vector<RankRow>{});
    }

    /// The export with its lines sorted: the contract does not fix the order of players.
    std::string ExportText() { return ExportOf(*store_); }

    // Takes the store as a parameter so that a restored copy can be compared with the original.
    // The sorted text is still one record per line, so it can be fed back to Import.
    static std::string ExportOf(Storage& store) {
        std::ostringstream out;
        EXPECT_TRUE(store.Export(out));
        std::istringstream in(out.str());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string sorted;
        // Every line gets a newline here, so the text has the same form whether or not the backend
        // ended its last line with one. An empty store gives an empty string.
        for (const std::string& line : lines) sorted += line + "\n";
        return sorted;
    }

    /// Checks the ranking against `best` (every ranked player's best): order, count,
    /// the rank of every score held and of the scores around them, and pages cut at
    /// every offset.
    void ExpectRankingMatches(const std::map<int64_t, int32_t>& best) {
        // The map supplies its pairs in id order. The sort then puts higher scores first and,
        // among equal scores, lower ids first.
        Ranking order(best.begin(), best.end());
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second > b.second : a.first < b.first;
        });
        EXPECT_EQ(store_->RankedCount(), int64_t(order.size()));
        // The extremes, -1 and 0 are asked for even when nobody holds them, since RankOf has to
        // answer for any 32-bit score. The set removes probes that neighbouring scores share.
        std::set<int32_t> probes = {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::max()};
        for (const auto& [id, score] : order) {
            probes.insert(score);
            // The two guards keep score - 1 and score + 1 from overflowing a signed integer at the
            // ends of the range.
            if (score > std::numeric_limits<int32_t>::min()) probes.insert(score - 1);
            if (score < std::numeric_limits<int32_t>::max()) probes.insert(score + 1);
        }
        for (const int32_t probe : probes) {
            // A rank is one more than the number of strictly higher scores. With 900, 900 and 800
            // held, 900 gives 1, while 899 and 800 both give 3.
            const int64_t above =
                std::count_if(order.begin(), order.end(), [&](const auto& row) { return row.second > probe; });
            EXPECT_EQ(store_->RankOf(probe), above + 1) << "score " << probe;
        }
        for (const int32_t limit : {1, 7, 100}) {
            // With a limit of 1 every offset is tried, up to one past the end. The larger limits
            // move by 3, so pages of 7 and 100 overlap and begin at many different places within a
            // run of ties.
            for (int64_t offset = 0; offset <= int64_t(order.size()) + 1; offset += limit == 1 ? 1 : 3) {
                const auto page = store_->Rows(offset, limit);
                ASSERT_TRUE(page.has_value());
                // Both ends are clamped to the size of the model, so an offset at or past the end
                // expects an empty page. With three players, offset 4 gives from = 3 and to = 3.
                const std::size_t from = std::min<std::size_t>(offset, order.size());
                const std::size_t to = std::min<std::size_t>(from + limit, order.size());
                const Ranking expected(order.begin() + from, order.begin() + to);
                EXPECT_EQ(IdsAndScores(*page), expected) << "offset " << offset << " limit " << limit;
            }
        }
    }

    // Members are destroyed in reverse order, so store_ closes before place_ removes what it was
    // stored in. Keep place_ declared first.
    std::unique_ptr<Place> place_;
    std::unique_ptr<Storage> store_;
};

TEST_P(StorageConformanceTest, IdsAreFreshPositiveAndFitAnInt) {
    std::set<int64_t> seen;
    for (int i = 0; i < 40; ++i) {
        const int64_t id = AddPlayer();
        EXPECT_GT(id, 0);
        // Ids travel as 64-bit values here but have to fit in a signed 32-bit integer, the same
        // bound that Import applies to a record's id.
        EXPECT_LE(id, std::numeric_limits<int32_t>::max());
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
        EXPECT_TRUE(store_->UserExists(id));
    }
    // A deleted player's id is never given to someone else.
    const int64_t highest = *seen.rbegin();
    // Deleting the highest id is the telling case: a backend that took the largest remaining id
    // plus one would hand this very id out again.
    ASSERT_EQ(store_->DeleteUser(highest), StoreStatus::Ok);
    EXPECT_GT(AddPlayer(), highest);
    // AddPlayer always passes false for the last field, so this covers true.
    const server::NewUser japanese{"iOS 17", "iPhone15,2", true};
    EXPECT_TRUE(store_->CreateUser(japanese).has_value());
}

TEST_P(StorageConformanceTest, BestScoreIsNeverLowered) {
    struct Offer {
        int32_t score;
        int32_t bestAfter;
    };
    // Each score is offered to the same player in turn. A lower offer (300 after 500), an equal
    // one, and one short by a single point (799 after 800) all leave the best as it was.
    const Offer offers[] = {{500, 500}, {300, 500}, {500, 500}, {800, 800}, {799, 800}, {0, 800}, {300999, 300999}};
    const int64_t id = AddPlayer();
    const int64_t other = AddPlayer();
    // 650 lies between the offers of 500 and 800, so an update that reached every row would raise
    // this player and show up in the check at the end.
    ASSERT_EQ(store_->SubmitScore(other, 650), StoreStatus::Ok);
    for (const Offer& offer : offers) {
        // No offer leads to a best of -1, so a call that returns Ok without writing the best fails
        // the next comparison.
        int32_t best = -1;
        ASSERT_EQ(store_->SubmitScore(id, offer.score, &best), StoreStatus::Ok) << offer.score;
        EXPECT_EQ(best, offer.bestAfter) << "after offering " << offer.score;
        EXPECT_EQ(store_->GetUser(id)->bestScore, offer.bestAfter);
    }
    EXPECT_EQ(store_->SubmitScore(id, 1), StoreStatus::Ok) << "the best may be left out";
    EXPECT_EQ(store_->GetUser(other)->bestScore, 650) << "another player's offers touched this one";
    EXPECT_EQ(store_->RankedCount(), 2);
}

TEST_P(StorageConformanceTest, RanksAreCompetitionRanksWithTies) {
    RankedPlayers({800, 900, 700, 900, 800});
    AddPlayer();  // never sent a score: not ranked, ranks no one
    EXPECT_EQ(store_->RankedCount(), 5);
    // The held scores are 900, 900, 800, 800 and 700. Two are above 899, so it ranks 3; four are
    // above 799, so it ranks 5; all five are above 699, so it ranks 6. The score asked for need
    // not belong to anyone.
    const std::pair<int32_t, int64_t> cases[] = {
        {301000, 1}, {901, 1}, {900, 1}, {899, 3}, {800, 3}, {799, 5}, {700, 5}, {699, 6}, {0, 6}, {-1, 6},
    };
    for (const auto& [score, rank] : cases) EXPECT_EQ(store_->RankOf(score), rank) << "score " << score;
}

TEST_P(StorageConformanceTest, RowsComeByScoreThenByIdAndReadTheSameTwice) {
    // Scores given in an order unlike the id order, so that insertion order cannot pass
    // for the tie order.
    const std::vector<int64_t> ids = RankedPlayers({700, 900, 800, 900, 800, 900});
    // Naming the middle player of the 900 tie shows that a name arrives with its own row and does
    // not change the order of the tie.
    ASSERT_EQ(store_->SetName(ids[3], "Ada"), StoreStatus::Ok);
    const Ranking expected = {
        {ids[1], 900}, {ids[3], 900}, {ids[5], 900}, {ids[2], 800}, {ids[4], 800}, {ids[0], 700},
    };
    const std::vector<RankRow> rows = AllRows();
    EXPECT_EQ(IdsAndScores(rows), expected);
    // The size is asserted before indexing, so a short result ends the test instead of reading
    // past the end.
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows[1].name, "Ada");
    EXPECT_EQ(rows[0].name, "");
    EXPECT_EQ(IdsAndScores(AllRows()), expected);

    // A raised score moves its row; ties keep the id order.
    ASSERT_EQ(store_->SubmitScore(ids[0], 900), StoreStatus::Ok);
    // ids[0] goes from last to first: it now shares 900 with three others and has the lowest id of
    // the four.
    EXPECT_EQ(IdsAndScores(AllRows()).front(), std::make_pair(ids[0], 900));
}

TEST_P(StorageConformanceTest, PagesCoverTheRankingAndEndCleanly) {
    RankedPlayers({10, 70, 20, 60, 30, 50, 40});
    const std::vector<RankRow> all = AllRows();
    ASSERT_EQ(all.size(), 7u);
    struct Page {
        int64_t offset;
        int32_t limit;
        std::size_t rows;
    };
    // With seven rows, offset 6 leaves one, offset 7 starts exactly at the end, and offset 5 with
    // a limit of 1000 returns the last two. A page past the end is an empty list, not a failed
    // read.
    const Page pages[] = {{0, 3, 3}, {3, 3, 3}, {6, 3, 1}, {7, 3, 0}, {100, 5, 0}, {5, 1000, 2}, {0, 1, 1}, {6, 1, 1}};
    for (const Page& page : pages) {
        const auto rows = store_->Rows(page.offset, page.limit);
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), page.rows) << "offset " << page.offset << " limit " << page.limit;
        for (std::size_t i = 0; i < rows->size(); ++i) {
            // Pages are compared with the listing read in one go, so a row repeated or dropped
            // where two pages meet would be noticed.
            EXPECT_EQ((*rows)[i].userId, all[page.offset + i].userId) << "offset " << page.offset << " row " << i;
        }
    }
    EXPECT_EQ(all.front().score, 70);
    EXPECT_EQ(all.back().score, 10);
}

// Scores spread over the whole range, bunched on both sides of multiples of 1024 and of
// 1000, with long runs of ties, and then raised and deleted: ranks and pages must follow
// every change, wherever a page starts.
TEST_P(StorageConformanceTest, RanksAndPagesFollowASortedModelThroughChanges) {
    const int32_t edges[] = {0, 1, 999, 1000, 1023, 1024, 1025, 2047, 2048, 56789, 299999, 300000, 300999};
    std::map<int64_t, int32_t> best;
    // The fixed seed gives every backend and every run the same scores, so a failure can be
    // repeated. The raw generator output is used with a remainder because the library's
    // distributions may differ between platforms.
    std::mt19937 random(20);
    for (int i = 0; i < 90; ++i) {
        // Every third player gets a score from edges. The others fall anywhere from 0 to 300999.
        const int32_t score = i % 3 == 0 ? edges[random() % std::size(edges)] : int32_t(random() % 301000);
        const int64_t id = RankedPlayers({score}).front();
        best[id] = score;
    }
    // Twelve equal scores cannot fit on a page of seven, so the tie has to keep its id order
    // across page breaks. These players also bring the ranking to 102, more than the largest page
    // of 100.
    for (int i = 0; i < 12; ++i) best[RankedPlayers({1024}).front()] = 1024;  // one long tie
    AddPlayer();                                                              // unranked
    ExpectRankingMatches(best);

    int step = 0;
    // The iterator is not advanced in the loop header because erase already returns the next
    // element. The step count is in the header, so it also rises after a deletion.
    for (auto it = best.begin(); it != best.end(); ++step) {
        if (step % 5 == 0) {
            ASSERT_EQ(store_->DeleteUser(it->first), StoreStatus::Ok);
            it = best.erase(it);
            continue;
        }
        if (step % 3 == 0) {
            // Adds between 0 and 2999 points and caps the sum at the highest score. For example,
            // 299999 plus 2500 becomes 300999.
            const int32_t raised = std::min<int32_t>(it->second + int32_t(random() % 3000), MaxScore);
            ASSERT_EQ(store_->SubmitScore(it->first, raised), StoreStatus::Ok);
            it->second = std::max(it->second, raised);
        }
        if (step % 4 == 0) {
            // A change of name must not move a row, so the model is left as it is.
            ASSERT_EQ(store_->SetName(it->first, std::to_string(step) + "n"), StoreStatus::Ok);
        }
        ++it;
    }
    ExpectRankingMatches(best);

    // A restore that replaces some players and adds others.
    std::ostringstream file;
    auto replaced = best.begin();
    // The ten lowest remaining ids get the scores 1023 to 1032. Import sets the score even where
    // it is lower than the present best, unlike SubmitScore, so the model is overwritten without a
    // max.
    for (int i = 0; i < 10; ++i, ++replaced) {
        file << R"({"userid":)" << replaced->first << R"(,"name":"","score":)" << 1023 + i << R"(,"created":1})"
             << "\n";
        replaced->second = 1023 + i;
    }
    for (int i = 0; i < 5; ++i) {
        file << R"({"userid":)" << 800000 + i << R"(,"name":"","score":)" << 2047 + i << R"(,"created":1})"
             << "\n";
        // These players exist only in the file, so their rows have to be added to the ranking.
        // Their scores run from 2047 to 2051, on both sides of 2048.
        best[800000 + i] = 2047 + i;
    }
    std::istringstream in(file.str());
    std::string error;
    ASSERT_TRUE(store_->Import(in, error)) << error;
    ExpectRankingMatches(best);
}

TEST_P(StorageConformanceTest, NamesAreStoredVerbatimAndCleared) {
    const int64_t id = RankedPlayers({1234}).front();
    // Quotes, a semicolon and dashes would break a statement built by pasting text together, and %
    // and _ are wildcards in SQL patterns. The fourth name holds a real tab followed later by a
    // backslash and the letter n, which must not turn into a line break.
    const char* names[] = {
        "ゴルフ太郎", "Robert'); DROP TABLE kelvarin_players;--", "50% \\ \"quoted\" _under_", "tab\tand\\nnewline", "",
    };
    for (const char* name : names) {
        ASSERT_EQ(store_->SetName(id, name), StoreStatus::Ok) << name;
        EXPECT_EQ(store_->GetUser(id)->name, name);
        // There is a single player, so row 0 is theirs. The name has to read the same through the
        // ranking as through GetUser.
        EXPECT_EQ(AllRows().at(0).name, name);
    }
    ASSERT_EQ(store_->SetName(id, "Ada"), StoreStatus::Ok);
    ASSERT_EQ(store_->SetName(id, ""), StoreStatus::Ok);
    EXPECT_EQ(store_->GetUser(id)->name, "");
    EXPECT_EQ(store_->RankedCount(), 1) << "the ranking survived the names";
}

TEST_P(StorageConformanceTest, UnknownUsersChangeNothing) {
    const int64_t known = RankedPlayers({500}).front();
    const std::string before = ExportText();
    // Some of these ids would become harmless-looking numbers if cut to 32 bits: the largest
    // 64-bit value turns into -1 and the smallest into 0. The negated known id would match if a
    // sign were lost.
    const int64_t unknownIds[] = {known + 1000,
                                  0,
                                  -1,
                                  -known,
                                  int64_t(std::numeric_limits<int32_t>::max()) + 1,
                                  std::numeric_limits<int64_t>::max(),
                                  std::numeric_limits<int64_t>::min()};
    for (const int64_t id : unknownIds) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(store_->UserExists(id));
        // -7 is a marker no score can produce, so the check after the call shows whether the
        // output was touched.
        int32_t best = -7;
        EXPECT_EQ(store_->SubmitScore(id, 900, &best), StoreStatus::UnknownUser);
        EXPECT_EQ(best, -7) << "best written for an unknown player";
        EXPECT_EQ(store_->SetName(id, "ghost"), StoreStatus::UnknownUser);
        EXPECT_EQ(store_->LogLogin({id, 1, 2, 3, 4}), StoreStatus::UnknownUser);
        EXPECT_EQ(store_->DeleteUser(id), StoreStatus::UnknownUser);
        EXPECT_FALSE(store_->GetUser(id).has_value());
    }
    // Comparing whole exports also catches a player created by accident or a known one changed,
    // which the status codes alone would not reveal.
    EXPECT_EQ(ExportText(), before);
    EXPECT_EQ(store_->RankOf(500), 1);
}

TEST_P(StorageConformanceTest, DeleteRemovesThePlayerTheirScoreAndTheirLogins) {
    const std::vector<int64_t> ids = RankedPlayers({900, 800, 700});
    // The player gets a login, a name and a score first, so the deletion has to deal with
    // everything that may refer to them.
    ASSERT_EQ(store_->LogLogin({ids[0], 12, 3, 40, 55}), StoreStatus::Ok);
    ASSERT_EQ(store_->SetName(ids[0], "leaving"), StoreStatus::Ok);
    ASSERT_EQ(store_->DeleteUser(ids[0]), StoreStatus::Ok);
    EXPECT_FALSE(store_->UserExists(ids[0]));
    EXPECT_FALSE(store_->GetUser(ids[0]).has_value());
    EXPECT_EQ(store_->RankedCount(), 2);
    // 800 was second while the 900 was held, and moves up to first once that score is gone.
    EXPECT_EQ(store_->RankOf(800), 1);
    EXPECT_EQ(IdsAndScores(AllRows()), (Ranking{{ids[1], 800}, {ids[2], 700}}));
    EXPECT_EQ(store_->DeleteUser(ids[0]), StoreStatus::UnknownUser);
    EXPECT_EQ(store_->LogLogin({ids[0], 13, 3, 40, 55}), StoreStatus::UnknownUser);
    // Logins of the remaining players are still accepted, so the deletion did not reach beyond one
    // player.
    EXPECT_EQ(store_->LogLogin({ids[1], 1, 3, 0, 0}), StoreStatus::Ok);
}

TEST_P(StorageConformanceTest, ExportThenImportRestoresEveryPlayer) {
    const std::vector<int64_t> ids = RankedPlayers({300900, 1000, 1000});
    const int64_t unranked = AddPlayer();
    // A name as the handler would pass it: quotes and backslashes, no control characters.
    ASSERT_EQ(store_->SetName(ids[0], "ゴルフ \"太郎\" \\n 100%"), StoreStatus::Ok);
    ASSERT_EQ(store_->SetName(unranked, "no score yet"), StoreStatus::Ok);
    const std::string dump = ExportText();
    // The records are read now because the last part of the test changes store_ by importing over
    // one of its players.
    std::vector<UserRecord> originals;
    for (const int64_t id : {ids[0], ids[1], ids[2], unranked}) originals.push_back(*store_->GetUser(id));
    // One line for each of the four players, the unranked one included, so a record may not spread
    // over several lines.
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 4) << dump;

    // Into an empty store of the same backend.
    auto fresh = GetParam().makePlace();
    std::string error;
    std::unique_ptr<Storage> copy = fresh->Open(error);
    ASSERT_NE(copy, nullptr) << error;
    std::istringstream in(dump);
    ASSERT_TRUE(copy->Import(in, error)) << error;
    for (const UserRecord& original : originals) {
        const std::optional<UserRecord> restored = copy->GetUser(original.userId);
        ASSERT_TRUE(restored.has_value()) << original.userId;
        EXPECT_EQ(restored->name, original.name);
        // The best score is optional. For the unranked player both sides have to be empty, and a
        // restore that turned no score into 0 would fail here.
        EXPECT_EQ(restored->bestScore, original.bestScore);
        EXPECT_EQ(restored->createdUnix, original.createdUnix);
    }
    EXPECT_EQ(copy->RankedCount(), 3);
    EXPECT_EQ(copy->RankOf(1000), 2);
    EXPECT_EQ(ExportOf(*copy), dump);
    // New players of the restored store never take a restored id.
    const std::optional<int64_t> next = copy->CreateUser({"Android 14", "Pixel 8", false});
    ASSERT_TRUE(next.has_value());
    // unranked was created last, so its id is the highest one restored and the new player has to
    // come after it.
    EXPECT_GT(*next, unranked);

    // Importing over players already present replaces them.
    std::istringstream replace(R"({"userid":)" + std::to_string(ids[1]) +
                               R"(,"name":"renamed","score":5,"created":7})");
    ASSERT_TRUE(store_->Import(replace, error)) << error;
    const UserRecord replaced = *store_->GetUser(ids[1]);
    EXPECT_EQ(replaced.name, "renamed");
    // The score drops from 1000 to 5: an import sets the record as written and does not keep the
    // better score.
    EXPECT_EQ(replaced.bestScore, 5);
    EXPECT_EQ(replaced.createdUnix, 7);
    EXPECT_EQ(store_->RankOf(1000), 2);
}

TEST_P(StorageConformanceTest, DamagedImportChangesNothing) {
    const int64_t id = RankedPlayers({4000}).front();
    ASSERT_EQ(store_->SetName(id, "keeper"), StoreStatus::Ok);
    const std::string before = ExportText();
    // A valid record placed ahead of a damaged one. If lines were stored as they were read, player
    // 900001 would exist afterwards.
    const std::string good = R"({"userid":900001,"name":"new","score":100,"created":1700000000})";
    // A valid record for the existing player. A partly applied import would show as a changed name
    // and score in the export.
    const std::string replacing =
        R"({"userid":)" + std::to_string(id) + R"(,"name":"overwritten","score":1,"created":1})";
    struct Damaged {
        const char* why;
        std::string text;
        const char* lineNamed;
    };
    const Damaged files[] = {
        {"cut off mid-line", good + "\n" + replacing + "\n" + R"({"userid":900002,"name":"ha)", "line 3"},
        {"not JSON", replacing + "\nuserid=5\n", "line 2"},
        {"an array", "[1,2,3]\n", "line 1"},
        {"id as text", replacing + "\n" + R"({"userid":"900003","name":"x","created":1})", "line 2"},
        {"id zero", R"({"userid":0,"name":"x","created":1})", "line 1"},
        {"id past 32 bits", good + "\n" + R"({"userid":2147483648,"name":"x","created":1})", "line 2"},
        {"negative id", R"({"userid":-4,"name":"x","created":1})", "line 1"},
        {"score past 32 bits", R"({"userid":900004,"name":"x","score":4294967296,"created":1})", "line 1"},
        {"fractional score", replacing + "\n\n" + R"({"userid":900005,"name":"x","score":1.5,"created":1})", "line 3"},
        {"name not text", R"({"userid":900006,"name":7,"created":1})", "line 1"},
    };
    for (const Damaged& file : files) {
        SCOPED_TRACE(file.why);
        std::istringstream in(file.text);
        std::string error;
        EXPECT_FALSE(store_->Import(in, error));
        EXPECT_NE(error.find(file.lineNamed), std::string::npos) << error;
        // Every file is tried on the same store, so this check also makes sure that the next file
        // starts from the original state.
        EXPECT_EQ(ExportText(), before);
    }
    EXPECT_FALSE(store_->UserExists(900001));
}

// A backup is checked against the game's own rules before either database takes any of
// it: what one backend refuses, the other refuses too, with the same line named.
TEST_P(StorageConformanceTest, AdminImportRefusesWhatTheGameCouldNotHaveSent) {
    const int64_t id = RankedPlayers({4000}).front();
    ASSERT_EQ(store_->SetName(id, "keeper"), StoreStatus::Ok);
    const std::string before = ExportText();
    const std::string good = R"({"userid":900001,"name":"new","score":100,"created":1700000000})";
    // Wraps the given fields in an otherwise valid record for player 900002, so each case differs
    // from a good record only in the field under test.
    auto line = [](const std::string& fields) { return R"({"userid":900002,"created":1,)" + fields + "}"; };
    struct Refused {
        const char* why;
        std::string text;
        const char* lineNamed;
        const char* reason;
    };
    const Refused files[] = {
        {"past the most stars", good + "\n" + line(R"("score":301000)"), "line 2", "score"},
        {"the highest packed value", line(R"("score":300999)"), "line 1", "score"},
        {"a stroke bonus no clear leaves", good + "\n\n" + line(R"("score":299999)"), "line 3", "score"},
        {"a negative score", line(R"("score":-1)"), "line 1", "score"},
        {"the lowest 32-bit score", line(R"("score":-2147483648)"), "line 1", "score"},
        {"blanks around the name", line(R"("name":" pad")"), "line 1", "name"},
        {"a control in the name", good + "\n" + line(R"("name":"a\u0007b")"), "line 2", "name"},
        {"33 characters", line(R"("name":")" + std::string(33, 'x') + "\""), "line 1", "name"},
    };
    for (const Refused& file : files) {
        SCOPED_TRACE(file.why);
        std::istringstream in(file.text);
        std::ostringstream out, err;
        // With "-" as the path the command reads the stream passed to it. It returns 1 when it
        // refuses the input and 0 when it succeeds.
        EXPECT_EQ(AdminCommands::Import(*store_, "-", in, out, err), 1);
        EXPECT_NE(err.str().find(file.lineNamed), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(file.reason), std::string::npos) << err.str();
        EXPECT_EQ(ExportText(), before);
    }
    EXPECT_FALSE(store_->UserExists(900001));

    // The edges a game can reach are taken by both.
    std::string jp32;
    // Thirty-two characters take 96 bytes in UTF-8, so this name passes only if the limit counts
    // characters and not bytes.
    for (int i = 0; i < 32; ++i) jp32 += "名";
    std::istringstream in(good + "\n" + line(R"("name":")" + jp32 + R"(","score":300900)") + "\n" +
                          R"({"userid":900003,"score":0,"created":2})" + "\n");
    std::ostringstream out, err;
    ASSERT_EQ(AdminCommands::Import(*store_, "-", in, out, err), 0) << err.str();
    EXPECT_EQ(store_->GetUser(900002)->name, jp32);
    EXPECT_EQ(store_->GetUser(900002)->bestScore, 300900);
    EXPECT_EQ(store_->GetUser(900003)->bestScore, 0);
    EXPECT_EQ(store_->RankOf(300900), 1);
    // The existing player and the three imported ones. A score of 0 counts as ranked, which is
    // different from having no score.
    EXPECT_EQ(store_->RankedCount(), 4);
}

TEST_P(StorageConformanceTest, ConcurrentSubmissionsLoseNothing) {
    constexpr int Threads = 8;
    constexpr int PlayersPerThread = 6;
    constexpr int Offers = 12;
    const int64_t shared = AddPlayer();
    // Each thread writes only to its own element of ids and failures. Both vectors get their full
    // size before the threads start, so the elements never move and need no lock.
    std::vector<std::vector<int64_t>> ids(Threads);
    std::vector<int> failures(Threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while the thread runs. Everything
        // else is shared by reference and outlives the threads, which are joined below.
        workers.emplace_back([&, t] {
            for (int p = 0; p < PlayersPerThread; ++p) {
                const auto id = store_->CreateUser({"Linux", "bench", t % 2 == 0});
                if (id)
                    ids[t].push_back(*id);
                else
                    ++failures[t];
            }
            // Offers rise and fall so that a lost or reordered write shows as a wrong best.
            for (int o = 0; o < Offers; ++o) {
                for (std::size_t p = 0; p < ids[t].size(); ++p) {
                    // 7 and 12 share no factor, so the twelve rounds visit each of 0 to 11 once,
                    // with 11 in round 5 and not at the end. For p = 1, t = 3 and o = 5 the score
                    // is 2000 + 110 + 3 = 2113.
                    const int32_t score = int32_t(1000 * (p + 1) + ((o * 7) % Offers) * 10 + t);
                    if (store_->SubmitScore(ids[t][p], score) != StoreStatus::Ok) ++failures[t];
                }
                // Everyone offers to one player at once: the best each call reports can never
                // be below what it offered, whoever wrote last.
                const int32_t offer = int32_t(100000 + ((t * 37 + o * 11) % 97) * 100 + o);
                int32_t best = 0;
                if (store_->SubmitScore(shared, offer, &best) != StoreStatus::Ok || best < offer) ++failures[t];
                if (store_->LogLogin({shared, o, t, 0, 0}) != StoreStatus::Ok) ++failures[t];
            }
        });
    }
    // All threads have to finish before ids and failures are read without a lock.
    for (std::thread& worker : workers) worker.join();
    for (int t = 0; t < Threads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;

    std::set<int64_t> distinct;
    for (int t = 0; t < Threads; ++t) {
        for (std::size_t p = 0; p < ids[t].size(); ++p) {
            EXPECT_TRUE(distinct.insert(ids[t][p]).second) << "id handed out twice";
            // The highest offer made to this player, from the round where the remainder is 11. For
            // thread 3 and player 1 it is 2113 again.
            const int32_t highest = int32_t(1000 * (p + 1) + (Offers - 1) * 10 + t);
            EXPECT_EQ(store_->GetUser(ids[t][p])->bestScore, highest) << "thread " << t << " player " << p;
        }
    }
    int32_t highestOffer = 0;
    // Runs the workers' formula once more in a single thread to find the best that the shared
    // player must have ended with.
    for (int t = 0; t < Threads; ++t)
        for (int o = 0; o < Offers; ++o)
            highestOffer = std::max(highestOffer, 100000 + ((t * 37 + o * 11) % 97) * 100 + o);
    EXPECT_EQ(store_->GetUser(shared)->bestScore, highestOffer);
    EXPECT_EQ(store_->RankedCount(), Threads * PlayersPerThread + 1);
    // The model is built from the bests just checked, so this last comparison shows whether ranks
    // and pages agree with the players' records after the parallel writes.
    std::map<int64_t, int32_t> best;
    for (const int64_t id : distinct) best[id] = *store_->GetUser(id)->bestScore;
    best[shared] = *store_->GetUser(shared)->bestScore;
    ExpectRankingMatches(best);
}

TEST_P(StorageConformanceTest, ReopeningKeepsEverything) {
    const std::vector<int64_t> ids = RankedPlayers({900, 800});
    const int64_t unranked = AddPlayer();
    ASSERT_EQ(store_->SetName(ids[1], "ぱたー"), StoreStatus::Ok);
    ASSERT_EQ(store_->LogLogin({ids[0], 3, 3, 10, 20}), StoreStatus::Ok);
    // The newest player is deleted before the store closes, so no remaining row shows that the id
    // was used. The store must have kept that fact itself for the later check to pass.
    const int64_t gone = AddPlayer();
    ASSERT_EQ(store_->DeleteUser(gone), StoreStatus::Ok);
    const std::string before = ExportText();

    Reopen();
    EXPECT_EQ(ExportText(), before);
    EXPECT_EQ(store_->GetUser(ids[1])->name, "ぱたー");
    // 850 lies between the two scores, so one player is above it.
    EXPECT_EQ(store_->RankOf(850), 2);
    EXPECT_TRUE(store_->UserExists(unranked));
    EXPECT_FALSE(store_->UserExists(gone));
    EXPECT_GT(AddPlayer(), gone) << "an id was handed out again after reopening";
    Reopen();  // opening an already migrated store a second time is a no-op
    EXPECT_EQ(store_->RankedCount(), 2);
}

// The backend's name becomes part of each test's name, where GoogleTest allows only letters,
// digits and underscores. A new entry in Backends has to keep to that.
INSTANTIATE_TEST_SUITE_P(Backends, StorageConformanceTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& param) { return std::string(param.param.name); });
// GoogleTest reports a parameterized suite without instances as a failure. This permits it for
// builds in which Backends returns an empty list.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StorageConformanceTest);

}  // namespace
}  // namespace server
