// What only the PostgreSQL backend has: a start against a database that is not there,
// several server processes migrating one database at once, and a schema from the future.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/PostgresStorage.h"
#include "tests/server/PgTestSchema.h"

namespace server {
namespace {

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == std::string::npos; }

TEST(PostgresStorageTest, AnUnreachableDatabaseFailsWithOneLineThatKeepsThePasswordSecret) {
    // Port 1 on loopback: nothing listens there, so the refusal comes at once.
    const char* urls[] = {
        "postgresql://kelvarin:s3cr3t-pw@127.0.0.1:1/kelvarin",
        "postgresql://127.0.0.1:1/kelvarin?password=s3cr3t-pw&connect_timeout=2",
        "postgresql://kelvarin:s3cr3t-pw@[::1:/broken",
    };
    for (const char* url : urls) {
        std::string error;
        EXPECT_EQ(OpenPostgresStorage(url, error), nullptr) << url;
        EXPECT_TRUE(OneLine(error)) << "[" << error << "]";
        EXPECT_EQ(error.find("s3cr3t-pw"), std::string::npos) << error;
        EXPECT_NE(error.find("PostgreSQL"), std::string::npos) << error;
    }
}

TEST(PostgresStorageTest, ProcessesStartingTogetherMigrateOnce) {
    test::PgTestSchema schema;
    if (!schema.Available()) GTEST_SKIP() << schema.SkipReason();
    constexpr int Servers = 6;
    std::vector<std::unique_ptr<Storage>> stores(Servers);
    std::vector<std::string> errors(Servers);
    std::atomic<bool> go{false};
    std::vector<std::thread> starts;
    for (int i = 0; i < Servers; ++i) {
        starts.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            stores[i] = OpenPostgresStorage(schema.Url(), errors[i]);
        });
    }
    go = true;
    for (std::thread& start : starts) start.join();
    for (int i = 0; i < Servers; ++i) ASSERT_NE(stores[i], nullptr) << errors[i];
    EXPECT_EQ(schema.QueryValue("SELECT count(*) FROM kelvarin_schema_version"), "1");

    // All of them see one set of players.
    const std::optional<int64_t> id = stores[0]->CreateUser({"Linux", "a", false});
    ASSERT_TRUE(id.has_value());
    ASSERT_EQ(stores[Servers - 1]->SubmitScore(*id, 4321), StoreStatus::Ok);
    EXPECT_EQ(stores[2]->GetUser(*id)->bestScore, 4321);
}

TEST(PostgresStorageTest, ADatabaseMigratedByANewerServerIsRefused) {
    test::PgTestSchema schema;
    if (!schema.Available()) GTEST_SKIP() << schema.SkipReason();
    std::string error;
    ASSERT_NE(OpenPostgresStorage(schema.Url(), error), nullptr) << error;
    ASSERT_TRUE(schema.Exec("INSERT INTO kelvarin_schema_version (version, applied) VALUES (99, 0)"));
    EXPECT_EQ(OpenPostgresStorage(schema.Url(), error), nullptr);
    EXPECT_TRUE(OneLine(error)) << error;
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST(PostgresStorageTest, AMigrationThatFailsHalfWayLeavesNothingBehind) {
    test::PgTestSchema schema;
    if (!schema.Available()) GTEST_SKIP() << schema.SkipReason();
    // Someone else's table in the way of the migration's third statement.
    ASSERT_TRUE(schema.Exec("CREATE TABLE kelvarin_logins (something text)"));
    std::string error;
    EXPECT_EQ(OpenPostgresStorage(schema.Url(), error), nullptr);
    EXPECT_TRUE(OneLine(error)) << error;
    EXPECT_NE(error.find("kelvarin_logins"), std::string::npos) << error;
    EXPECT_EQ(schema.QueryValue("SELECT to_regclass('kelvarin_players') IS NULL"), "t");
    EXPECT_EQ(schema.QueryValue("SELECT count(*) FROM kelvarin_schema_version"), "");

    // Once the way is clear, the next start migrates.
    ASSERT_TRUE(schema.Exec("DROP TABLE kelvarin_logins"));
    std::unique_ptr<Storage> store = OpenPostgresStorage(schema.Url(), error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(store->CreateUser({"Linux", "a", false}).has_value());
}

TEST(PostgresStorageTest, ADroppedConnectionIsReplacedForTheNextRead) {
    test::PgTestSchema schema;
    if (!schema.Available()) GTEST_SKIP() << schema.SkipReason();
    // Named apart from the other tests' connections, which share the database.
    const std::string url = schema.Url() + "&application_name=" + schema.Name();
    std::string error;
    std::unique_ptr<Storage> store = OpenPostgresStorage(url, error);
    ASSERT_NE(store, nullptr) << error;
    const std::optional<int64_t> id = store->CreateUser({"Linux", "a", false});
    ASSERT_TRUE(id.has_value());
    ASSERT_EQ(store->SubmitScore(*id, 77), StoreStatus::Ok);
    // Requests at once, so that the pool holds several idle connections afterwards.
    std::vector<std::thread> readers;
    for (int i = 0; i < 6; ++i) {
        readers.emplace_back([&] {
            for (int j = 0; j < 20; ++j) store->RankOf(j);
        });
    }
    for (std::thread& reader : readers) reader.join();
    // What a database restart does to the pool's idle connections: all of them die.
    const std::string killed =
        schema.QueryValue("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = '" +
                          schema.Name() + "'");
    ASSERT_FALSE(killed.empty());
    ASSERT_GE(std::stoi(killed), 2) << "the pool opened only one connection";
    // The first read finds a dead connection and is retried on a fresh one; the write
    // after it must not meet any of the other dead ones.
    EXPECT_EQ(store->RankOf(76), 2);
    EXPECT_EQ(store->SubmitScore(*id, 78), StoreStatus::Ok);
    EXPECT_EQ(store->LogLogin({*id, 1, 1, 1, 1}), StoreStatus::Ok);
    EXPECT_EQ(store->GetUser(*id)->bestScore, 78);
}

}  // namespace
}  // namespace server
