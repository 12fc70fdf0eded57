#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ServerTestDir.h"
#include "server/storage/SqliteStorage.h"

namespace server {
namespace {

class SqliteStorageTest : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStorage> Open() {
        std::string error;
        auto s = SqliteStorage::Open(path_, error);
        EXPECT_TRUE(s) << error;
        return s;
    }
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    test::ServerTestDir dir_;
    std::string path_ = dir_ / "store.sqlite3";
};

TEST_F(SqliteStorageTest, ReopeningKeepsPlayersAndRebuildsTheRanking) {
    std::vector<int64_t> ids;
    {
        auto s = Open();
        for (int32_t score : {3000, 5000, 5000, 1000}) {
            ids.push_back(*s->CreateUser({"os", "dev", false}));
            ASSERT_EQ(s->SubmitScore(ids.back(), score), StoreStatus::Ok);
        }
        ids.push_back(*s->CreateUser({}));
        ASSERT_EQ(s->SetName(ids[1], "Ann"), StoreStatus::Ok);
    }
    auto s = Open();
    EXPECT_EQ(s->RankedCount(), 4);
    EXPECT_EQ(s->RankOf(5000), 1);
    EXPECT_EQ(s->RankOf(3000), 3);
    EXPECT_EQ(s->RankOf(999), 5);
    const auto rows = s->Rows(1, 10);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].userId, ids[2]);
    EXPECT_EQ((*rows)[1].score, 3000);
    EXPECT_TRUE(s->UserExists(ids[4]));
    EXPECT_EQ(s->GetUser(ids[1])->name, "Ann");
    EXPECT_FALSE(s->GetUser(ids[4])->bestScore);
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
    const auto rows = s->Rows(4, 3);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].userId, tied[4]);
    EXPECT_EQ((*rows)[1].userId, tied[5]);
    EXPECT_EQ((*rows)[2].userId, low);
    EXPECT_TRUE(s->Rows(7, 3)->empty());
}

TEST_F(SqliteStorageTest, StartRefusesWhatItCannotUse) {
    {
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

    const std::string bad = "{\"userid\":" + std::to_string(a) + ",\"name\":\"X\",\"score\":9000,\"created\":1}\n" +
                            "{\"userid\":77,\"name\":\"Y\",\"created\":2}\n" + "{\"userid\":78,\"score\":300999}\n";
    std::istringstream badIn(bad);
    std::string error;
    EXPECT_FALSE(s->Import(badIn, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    std::ostringstream after;
    ASSERT_TRUE(s->Export(after));
    EXPECT_EQ(after.str(), before.str());
    EXPECT_EQ(s->RankOf(4000), 1);

    for (const char* refused : {"[1]", "{\"userid\":0}", "{\"userid\":\"5\"}", "{\"userid\":5,\"name\":\" pad\"}",
                                "{\"userid\":5,\"score\":-1}", "not json"}) {
        std::istringstream in(refused);
        EXPECT_FALSE(s->Import(in, error)) << refused;
    }

    std::istringstream good("{\"userid\":" + std::to_string(a) + ",\"name\":\"X\",\"score\":9000,\"created\":1}\n\n" +
                            "{\"userid\":77,\"name\":\"Y\",\"created\":2}\n");
    ASSERT_TRUE(s->Import(good, error)) << error;
    EXPECT_EQ(s->GetUser(a)->name, "X");
    EXPECT_EQ(s->GetUser(a)->bestScore, 9000);
    EXPECT_EQ(s->RankOf(8999), 2);
    EXPECT_TRUE(s->UserExists(77));
    EXPECT_GT(*s->CreateUser({}), 77) << "new ids go past imported ones";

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
        auto admin = Open();
        ASSERT_EQ(admin->DeleteUser(a), StoreStatus::Ok);
    }
    bool followed = false;
    for (int i = 0; i < 100 && !followed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        followed = server->RankedCount() == 1 && server->RankOf(6000) == 1;
    }
    EXPECT_TRUE(followed);
}

}  // namespace
}  // namespace server
