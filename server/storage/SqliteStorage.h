// The embedded storage: one SQLite file in the server's data folder.
//
// Durability: WAL journal with synchronous=FULL. In WAL mode NORMAL already keeps
// every acknowledged commit through a kill -9 (the WAL bytes are in the kernel when
// the commit returns), but it lets a power cut or an OS crash roll back the last
// commits; Storage promises that a machine crash loses nothing acknowledged, so each
// commit waits for the WAL to reach the disk.
//
// Concurrency: one writer connection (SQLite admits one writer at a time anyway) and
// a pool of reader connections, which WAL lets run beside the writer. The players'
// own changes (new ids, logins, scores, names) are group-committed: each request
// queues its change to one writer thread, which applies everything queued in one
// transaction, so one wait for the disk acknowledges them all. A request is answered
// only once that transaction is durable; when it fails, every change in it fails and
// none is acknowledged. Each change runs inside its own savepoint, so one change the
// database refuses (or an unknown player) takes no other change down with it.
//
// Checkpoints (copying the WAL back into the database file) run on a connection and a
// thread of their own, so a commit never waits for one: in the commit that crosses the
// size at which SQLite would checkpoint, they cost a third of the writer's time. A writer
// that never pauses can keep the log from restarting, though, so a log grown far past
// that size is checkpointed by the writer itself between two groups. Ranks and page positions come from a
// ScoreTree held in memory, rebuilt from the table at start and kept in step with every change this process makes;
// changes made by another process on the same file (kelvarin-server admin while the server runs) are noticed within a
// second and the tree is rebuilt.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/rank/ScoreTree.h"
#include "server/storage/Storage.h"

struct sqlite3;

namespace server {

class SqliteStorage : public Storage {
public:
    /// Opens or creates the database at `path` (a file path, or an SQLite "file:" URI),
    /// migrates it and builds the rank tree; none with `error` set to one line.
    static std::unique_ptr<SqliteStorage> Open(const std::string& path, std::string& error);
    ~SqliteStorage() override;

    std::optional<int64_t> CreateUser(const NewUser& user) override;
    bool UserExists(int64_t userId) override;
    StoreStatus LogLogin(const LoginRecord& login) override;
    StoreStatus SubmitScore(int64_t userId, int32_t score, int32_t* best = nullptr) override;
    StoreStatus SetName(int64_t userId, std::string_view name) override;
    std::optional<int64_t> RankOf(int32_t score) override;
    std::optional<int64_t> RankedCount() override;
    std::optional<std::vector<RankRow>> Rows(int64_t offset, int32_t limit) override;
    std::optional<UserRecord> GetUser(int64_t userId) override;
    StoreStatus DeleteUser(int64_t userId) override;
    bool Export(std::ostream& out) override;
    bool Import(std::istream& in, std::string& error) override;

    /// The schema version this build creates and migrates to.
    static constexpr int kSchemaVersion = 1;
    /// Most changes one group commit takes, so one transaction never grows without bound.
    static constexpr size_t kMaxBatch = 1024;
    /// WAL pages after which a commit asks the checkpoint thread to copy the log back.
    static constexpr int kCheckpointPages = 1000;
    /// WAL pages after which the writer checkpoints before it takes the next group.
    static constexpr int kWriterCheckpointPages = 10000;

    /// Test hook: `allow` runs on the writer thread as each transaction commits; false
    /// turns that commit into a rollback, as a failed disk would. Empty removes it.
    void SetCommitCheckForTest(std::function<bool()> allow);
    /// Changes queued for the writer thread and not yet taken into a transaction.
    size_t QueuedWrites();

    class Connection;
    struct PendingWrite;

private:
    SqliteStorage(std::string path, int openFlags);
    bool Start(std::string& error);
    std::unique_ptr<Connection> NewConnection(bool writer, std::string& error);
    std::unique_ptr<Connection> TakeReader();
    void GiveBackReader(std::unique_ptr<Connection> reader);
    bool RebuildTree(Connection& db);
    void WatchForOtherWriters();
    StoreStatus Write(PendingWrite& change);
    void WriteLoop();
    void CommitBatch(const std::vector<PendingWrite*>& batch);
    static int CommitCheck(void* self);
    static int WalCommitted(void* self, sqlite3* db, const char* schema, int pages);
    void CheckpointLoop();

    std::string path_;
    int openFlags_;

    std::mutex writeMutex_;  // the writer connection and its statements
    std::unique_ptr<Connection> writer_;
    int64_t lastDataVersion_ = 0;
    std::function<bool()> commitCheck_;  // guarded by writeMutex_

    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<PendingWrite*> queue_;
    bool writerStopping_ = false;
    std::thread writerThread_;

    std::unique_ptr<Connection> checkpointer_;  // used by the checkpoint thread only
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool checkpointWanted_ = false;
    bool checkpointStopping_ = false;
    std::thread checkpointThread_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> readers_;

    std::shared_mutex treeMutex_;
    ScoreTree tree_;

    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool stopping_ = false;
    std::thread watcher_;
};

}  // namespace server
