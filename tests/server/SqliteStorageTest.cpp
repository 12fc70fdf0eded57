/*
 * Exercises SqliteStorage on real files in a temporary folder: ranking, row paging, refusal to
 * open, import and export, and grouped commits. Several tests destroy the store and open the same
 * path again, which shows that the file, and not just memory, holds what was acknowledged. Others
 * open a second store beside the first or write from many threads at once. The fixture's Open and
 * Sql work on one shared path, and Sql goes round the store to alter the file directly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "ServerTestDir.h"
#include "server/storage/SqliteStorage.h"

namespace server {
namespace {

// GoogleTest builds a new fixture for each test, so each one begins with an empty folder and no
// database file.
class SqliteStorageTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStorage> Open() {
        std::string error;
        auto s = SqliteStorage::Open(path_, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only
        // recorded here and the null pointer goes back to the caller.
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Uses a connection of its own, so it can put the file into states that the store's own calls
    // are not used for here.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // Has to be declared before path_, whose initialiser uses it.
    test::ServerTestDir dir_;
    std::string path_ = dir_ / "store.sqlite3";
};

TEST_F(SqliteStorageTest, ReopeningKeepsPlayersAndRebuildsTheRanking) {
    std::vector<int64_t> ids;
    {
        // The inner scope destroys the store, so the one opened later has only the file to build
        // its ranking from.
        auto s = Open();
        for (int32_t score : {3000, 5000, 5000, 1000}) {
            ids.push_back(*s->CreateUser({"os", "dev", false}));
            ASSERT_EQ(s->SubmitScore(ids.back(), score), StoreStatus::Ok);
        }
        // A player without a score: it must survive the reopening but not be counted in the
        // ranking.
        ids.push_back(*s->CreateUser({}));
        ASSERT_EQ(s->SetName(ids[1], "Ann"), StoreStatus::Ok);
    }
    auto s = Open();
    // Four of the five players have a score. A rank is one more than the number of higher scores:
    // 3000 has two 5000s above it and is third, and 999, which nobody holds, has four above it and
    // is fifth.
    EXPECT_EQ(s->RankedCount(), 4);
    EXPECT_EQ(s->RankOf(5000), 1);
    EXPECT_EQ(s->RankOf(3000), 3);
    EXPECT_EQ(s->RankOf(999), 5);
    // The first argument is the number of rows to skip. The order is 5000, 5000, 3000, 1000, so
    // skipping one leaves three. Of the tied players the one created first comes first, which puts
    // ids[2] at the front here.
    const auto rows = s->Rows(1, 10);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].userId, ids[2]);
    EXPECT_EQ((*rows)[1].score, 3000);
    EXPECT_TRUE(s->UserExists(ids[4]));
    EXPECT_EQ(s->GetUser(ids[1])->name, "Ann");
    EXPECT_FALSE(s->GetUser(ids[4])->bestScore);
    // The highest id is the one deleted, because taking the highest stored id plus one would then
    // hand the same number out again.
    const int64_t next = *s->CreateUser({});
    EXPECT_GT(next, ids.back());
    ASSERT_EQ(s->DeleteUser(next), StoreStatus::Ok);
    EXPECT_GT(*s->CreateUser({}), next) << "a deleted id is never handed out again";
}

TEST_F(SqliteStorageTest, RowsReadForwardFromInsideATie) {
    auto s = Open();
    std::vector<int64_t> tied;
    for (int i = 0; i < 6; ++i) {
        tied.push_back(*s->CreateUser({}));
        s->SubmitScore(tied.back(), 2000);
    }
    const int64_t low = *s->CreateUser({});
    s->SubmitScore(low, 1500);
    // Skipping four lands on the fifth of six equal scores, so a position cannot be found from the
    // score alone. The read then has to run on out of the tie into the 1500.
    const auto rows = s->Rows(4, 3);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].userId, tied[4]);
    EXPECT_EQ((*rows)[1].userId, tied[5]);
    EXPECT_EQ((*rows)[2].userId, low);
    // There are seven rows, so skipping seven gives an empty list and not a failure.
    EXPECT_TRUE(s->Rows(7, 3)->empty());
}

TEST_F(SqliteStorageTest, StartRefusesWhatItCannotUse) {
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Open reads it.
        std::ofstream(dir_ / "text.db")
            << "this is not a database, it is a long enough line of text to look like one\n";
        std::string error;
        EXPECT_FALSE(SqliteStorage::Open(dir_ / "text.db", error));
        EXPECT_NE(error.find("text.db"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    {
        std::string error;
        EXPECT_FALSE(SqliteStorage::Open(dir_ / "no/such/folder/x.db", error));
        EXPECT_FALSE(error.empty());
    }
    {
        // The returned store is dropped at once, leaving a valid file behind. Only its version is
        // then changed, so nothing else can be the cause of the refusal.
        Open();
        Sql("UPDATE schema_version SET version = 99");
        std::string error;
        EXPECT_FALSE(SqliteStorage::Open(path_, error));
        EXPECT_NE(error.find("newer"), std::string::npos) << error;
    }
}

TEST_F(SqliteStorageTest, ImportIsAllOrNothingAndReplacesPlayers) {
    auto s = Open();
    const int64_t a = *s->CreateUser({});
    s->SubmitScore(a, 4000);
    std::ostringstream before;
    ASSERT_TRUE(s->Export(before));

    // The first two records are the same ones the good import below accepts, so it is the third
    // that stops this one. The first would raise the player from 4000 to 9000, which makes any
    // partial import visible.
    const std::string bad = "{\"userid\":" + std::to_string(a) + ",\"name\":\"X\",\"score\":9000,\"created\":1}\n" +
                            "{\"userid\":77,\"name\":\"Y\",\"created\":2}\n" + "{\"userid\":78,\"score\":301000}\n";
    std::istringstream badIn(bad);
    std::string error;
    EXPECT_FALSE(s->Import(badIn, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    std::ostringstream after;
    ASSERT_TRUE(s->Export(after));
    // Comparing whole exports catches any stored change. The rank check covers the ranking: had
    // the 9000 got in, 4000 would be second.
    EXPECT_EQ(after.str(), before.str());
    EXPECT_EQ(s->RankOf(4000), 1);

    // In turn: not an object, a zero id, an id given as text, a negative score, and text that is
    // not JSON.
    for (const char* refused :
         {"[1]", "{\"userid\":0}", "{\"userid\":\"5\"}", "{\"userid\":5,\"score\":-1}", "not json"}) {
        std::istringstream in(refused);
        EXPECT_FALSE(s->Import(in, error)) << refused;
    }

    // The empty line between the two records is deliberate and must be skipped, not refused.
    std::istringstream good("{\"userid\":" + std::to_string(a) + ",\"name\":\"X\",\"score\":9000,\"created\":1}\n\n" +
                            "{\"userid\":77,\"name\":\"Y\",\"created\":2}\n");
    ASSERT_TRUE(s->Import(good, error)) << error;
    EXPECT_EQ(s->GetUser(a)->name, "X");
    EXPECT_EQ(s->GetUser(a)->bestScore, 9000);
    // One score lies above 8999, so the ranking has the imported 9000. Player 77 came without a
    // score and does not count.
    EXPECT_EQ(s->RankOf(8999), 2);
    EXPECT_TRUE(s->UserExists(77));
    EXPECT_GT(*s->CreateUser({}), 77) << "new ids go past imported ones";

    // Export, import into an empty store and export again must give the same text, so the format
    // has to carry all that it writes and keep a steady order.
    std::ostringstream round;
    ASSERT_TRUE(s->Export(round));
    auto fresh = SqliteStorage::Open(dir_ / "copy.sqlite3", error);
    ASSERT_TRUE(fresh) << error;
    std::istringstream back(round.str());
    ASSERT_TRUE(fresh->Import(back, error)) << error;
    std::ostringstream copy;
    ASSERT_TRUE(fresh->Export(copy));
    EXPECT_EQ(copy.str(), round.str());
}

// kelvarin-server admin works on the same file while the server runs; the server's
// ranking follows within a few seconds.
TEST_F(SqliteStorageTest, ChangesByAnotherProcessReachTheRanking) {
    auto server = Open();
    const int64_t a = *server->CreateUser({});
    server->SubmitScore(a, 7000);
    const int64_t b = *server->CreateUser({});
    server->SubmitScore(b, 6000);
    {
        // A second store on the same file plays the part of the other process. The first one is
        // told nothing of the deletion and has to notice it from the file.
        auto admin = Open();
        ASSERT_EQ(admin->DeleteUser(a), StoreStatus::Ok);
    }
    bool followed = false;
    // Waits up to about 10 seconds and stops as soon as the ranking has caught up. Both conditions
    // matter: 6000 becomes first only once the 7000 is gone.
    for (int i = 0; i < 100 && !followed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        followed = server->RankedCount() == 1 && server->RankOf(6000) == 1;
    }
    EXPECT_TRUE(followed);
}

// Changes are committed in groups: while one transaction waits for the disk, every
// change queued behind it goes into the next. A request is answered only once its
// transaction has committed, and a transaction that fails answers every change in it
// as failed and leaves the ranking as it was.
TEST_F(SqliteStorageTest, AGroupCommitThatFailsAcknowledgesNoneOfItsChanges) {
    constexpr int kQueued = 24;
    auto s = Open();
    std::vector<int64_t> ids;
    // One player for the first change and one for each queued change, so no two threads write to
    // the same player.
    for (int i = 0; i < kQueued + 1; ++i) ids.push_back(*s->CreateUser({}));
    ASSERT_EQ(s->SetName(ids[1], "before"), StoreStatus::Ok);
    std::ostringstream before;
    ASSERT_TRUE(s->Export(before));

    // The first commit is held until every other change is queued behind it; the
    // second one, which takes them all, is refused as a failed disk would refuse it.
    std::atomic<int> commits{0};
    std::atomic<bool> firstHeld{false};
    std::atomic<bool> firstAnswered{false};
    std::atomic<bool> answeredWhileHeld{false};
    // The hook runs once for each commit and its result decides whether that commit goes ahead: n
    // is 0 for the held one, which passes, and 1 for the group, which is refused.
    s->SetCommitCheckForTest([&] {
        const int n = commits++;
        if (n == 0) {
            firstHeld = true;
            // The wait ends after about 10 seconds, so if the changes never queue up the test
            // fails on its checks instead of hanging.
            for (int i = 0; i < 1000 && s->QueuedWrites() < size_t(kQueued); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Read while the commit is still held. If the first writer has its answer by now, it
            // was told of success too early.
            answeredWhileHeld = firstAnswered.load();
        }
        return n != 1;
    });
    std::thread first([&] {
        EXPECT_EQ(s->SubmitScore(ids[0], 5000), StoreStatus::Ok);
        firstAnswered = true;
    });
    // The other writers may start only once the first commit is held; otherwise they could join
    // its group and be committed with it.
    for (int i = 0; i < 10000 && !firstHeld; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!firstHeld) {
        // A thread that is still joinable when destroyed ends the whole program, so it is joined
        // before FAIL returns.
        first.join();
        FAIL() << "the first change never reached its commit";
    }

    // Each thread writes only its own slot, so no lock is needed. Starting from Ok means that a
    // slot never written fails the check below.
    std::vector<StoreStatus> status(kQueued, StoreStatus::Ok);
    std::vector<std::optional<int64_t>> newIds(kQueued);
    std::vector<std::thread> writers;
    for (int i = 0; i < kQueued; ++i) {
        writers.emplace_back([&, i] {
            const int64_t id = ids[size_t(i) + 1];
            // Gives six changes of each kind. The scores run from 7000 to 7020, all above the
            // first writer's 5000, so a single one leaking into the ranking would push 5000 off
            // first place.
            switch (i % 4) {
                case 0:
                    status[i] = s->SubmitScore(id, 7000 + i);
                    break;
                case 1:
                    status[i] = s->SetName(id, "after");
                    break;
                case 2:
                    status[i] = s->LogLogin({id, 1, 2, 3, 4});
                    break;
                default:
                    newIds[i] = s->CreateUser({});
                    // CreateUser reports failure by giving no id, which is turned into a status so
                    // that one loop can check all the changes.
                    status[i] = newIds[i] ? StoreStatus::Ok : StoreStatus::Failed;
            }
        });
    }
    first.join();
    for (std::thread& w : writers) w.join();

    // One commit for the held change and one for all 24 behind it.
    EXPECT_EQ(commits.load(), 2) << "the queued changes should have gone into one transaction";
    EXPECT_FALSE(answeredWhileHeld.load()) << "a change was acknowledged before its commit";
    for (int i = 0; i < kQueued; ++i) EXPECT_EQ(status[i], StoreStatus::Failed) << "change " << i;
    EXPECT_EQ(s->RankedCount(), 1);
    EXPECT_EQ(s->RankOf(5000), 1) << "a refused score reached the ranking";
    EXPECT_EQ(s->GetUser(ids[1])->name, "before");

    // The store keeps working once the disk does; and what it reports is what a reopen reads.
    s->SetCommitCheckForTest({});
    EXPECT_EQ(s->SubmitScore(ids[1], 6000), StoreStatus::Ok);
    std::ostringstream after;
    ASSERT_TRUE(s->Export(after));
    // The old store is closed first. Assigning Open() directly would open the file while the old
    // store still had it open.
    s.reset();
    s = Open();
    std::ostringstream reopened;
    ASSERT_TRUE(s->Export(reopened));
    EXPECT_EQ(reopened.str(), after.str());
    EXPECT_EQ(s->RankedCount(), 2);
    EXPECT_EQ(s->RankOf(6000), 1);
    EXPECT_EQ(s->RankOf(5000), 2);
    // The next id after the last player is the one a refused CreateUser would have taken first.
    EXPECT_FALSE(s->UserExists(ids.back() + 1)) << "a refused new player was stored";
}

// Many request threads writing at once: every acknowledged change is in the file after a
// reopen, and a player offered several scores in one group keeps the highest.
TEST_F(SqliteStorageTest, ManyConcurrentWritersAreAllStored) {
    constexpr int kThreads = 48;
    constexpr int kOffers = 15;
    // Each thread fills only its own slot in ids and highest, so these need no lock; failures is
    // shared and therefore atomic.
    std::vector<int64_t> ids(kThreads);
    std::vector<int32_t> highest(kThreads, 0);
    int64_t shared = 0;
    std::atomic<int> failures{0};
    {
        auto s = Open();
        shared = *s->CreateUser({});
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                const auto id = s->CreateUser({"os", "dev", t % 2 == 1});
                if (!id) {
                    ++failures;
                    return;
                }
                ids[t] = *id;
                if (s->SetName(*id, std::to_string(1000 + t)) != StoreStatus::Ok) ++failures;
                for (int o = 0; o < kOffers; ++o) {
                    // Rising and falling, so a lost or reordered write shows as a wrong best.
                    const int32_t score = 1000 * (1 + t % 50) + (o * 7) % kOffers;
                    // For 15 offers the added part runs 0, 7, 14, 6 and so on, ending at 8. Thread
                    // 0 thus has its best, 1014, at the third offer and finishes with 1008.
                    highest[t] = std::max(highest[t], score);
                    if (s->SubmitScore(*id, score) != StoreStatus::Ok) ++failures;
                    int32_t best = 0;
                    // Each thread has a range of its own: thread 3 offers 100300 to 100314. The
                    // best reported may be higher than the offer, because another thread may be
                    // ahead, but it may not be lower.
                    const int32_t offer = 100000 + t * 100 + o;
                    if (s->SubmitScore(shared, offer, &best) != StoreStatus::Ok || best < offer) ++failures;
                }
            });
        }
        for (std::thread& t : threads) t.join();
    }
    // Checked before the reopening, since ids holds no valid id for a thread that gave up early.
    ASSERT_EQ(failures.load(), 0);
    auto s = Open();
    for (int t = 0; t < kThreads; ++t) {
        const auto user = s->GetUser(ids[t]);
        ASSERT_TRUE(user) << "thread " << t;
        EXPECT_EQ(user->bestScore, highest[t]) << "thread " << t;
        EXPECT_EQ(user->name, std::to_string(1000 + t));
    }
    // The highest offer is the last one of thread 47: 100000 + 4700 + 14 = 104714.
    EXPECT_EQ(s->GetUser(shared)->bestScore, 100000 + (kThreads - 1) * 100 + kOffers - 1);
    // One ranked player per thread plus the shared one, 49 in all.
    EXPECT_EQ(s->RankedCount(), kThreads + 1);
}

}  // namespace
}  // namespace server
