/*
 * Stores players and their logins in an SQLite file and keeps a score tree in memory that answers
 * rank questions without scanning the table. Small player changes are queued and wait while one
 * writer thread commits them in groups; deletes and imports use the same writer connection
 * directly under writeMutex_. The tree follows the table only after a commit, so it must change
 * while writeMutex_ is still held, and treeMutex_ is taken after it. Lookups borrow pooled reader
 * connections. Two further threads copy the log back into the database and notice commits made by
 * other connections.
 */
#include "server/storage/SqliteStorage.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <exception>
#include <future>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <unordered_map>

namespace server {

namespace {

// How long a connection waits for a lock held by another one before it reports busy: 5000 ms, so a
// statement may block its thread for 5 seconds.
constexpr int kBusyTimeoutMs = 5000;

// Each step of the schema, applied in order inside one transaction; schema_version
// holds how many have run. New steps are appended, never edited.
const char* const kMigrations[] = {
    R"sql(
CREATE TABLE players (
    userid  INTEGER PRIMARY KEY AUTOINCREMENT,
    name    TEXT NOT NULL DEFAULT '',
    score   INTEGER,
    os      TEXT NOT NULL DEFAULT '',
    device  TEXT NOT NULL DEFAULT '',
    lang_jp INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL
);
CREATE INDEX players_by_score ON players (score DESC, userid ASC);
CREATE TABLE logins (
    id          INTEGER PRIMARY KEY,
    userid      INTEGER NOT NULL REFERENCES players (userid) ON DELETE CASCADE,
    at          INTEGER NOT NULL,
    play_cnt    INTEGER NOT NULL,
    tickets     INTEGER NOT NULL,
    level_clear INTEGER NOT NULL,
    stars       INTEGER NOT NULL
);
CREATE INDEX logins_by_user ON logins (userid);
)sql",
};
// Step v of the list takes a database from version v to v + 1, so the list's length is the newest
// version. Appending a step without raising kSchemaVersion, or the reverse, stops the build here.
static_assert(std::size(kMigrations) == SqliteStorage::kSchemaVersion);

int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One SQLite connection with its prepared statements, used by one thread at a time.
class SqliteStorage::Connection {
public:
    // Takes ownership of the handle, which may be null when opening failed for lack of memory;
    // closing null does nothing.
    explicit Connection(sqlite3* db) : db_(db) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements go before the handle: closing with sqlite3_close_v2 while some remain would
        // leave the connection lingering until the last of them is finalized.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }

    sqlite3* db() { return db_; }
    std::string Error() const { return sqlite3_errmsg(db_); }

    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // A statement ready to bind, reset and cleared; nullptr when it does not prepare.
    // Statements are cached by their text's address, so callers pass string literals.
    sqlite3_stmt* Prepare(const char* sql) {
        // The map compares pointers, not characters. A reused buffer holding new text at an old
        // address would get the old statement back, which is why only literals fit.
        auto it = statements_.find(sql);
        if (it != statements_.end()) {
            // A statement must be reset before it can be bound again, and reset alone keeps the
            // old values, so both calls are needed.
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        // The persistent flag tells SQLite that the statement will be kept for long. A failed
        // prepare is not cached, so the next call with this text tries again.
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) return nullptr;
        statements_.emplace(sql, stmt);
        return stmt;
    }

private:
    sqlite3* db_;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One player's change waiting for the writer thread. `apply` runs inside the group's
// transaction and says how the rank tree must move, which happens only once the
// transaction has committed.
struct SqliteStorage::PendingWrite {
    // Runs on the writer thread while the caller blocks in Write, so it may refer to the caller's
    // locals. It must not begin or end the transaction itself, because CommitBatch owns that.
    std::function<StoreStatus(Connection&, PendingWrite&)> apply;
    // Starts as Failed so that a change which is never applied, for instance one refused during
    // shutdown, does not report success.
    StoreStatus status = StoreStatus::Failed;
    int64_t newId = 0;
    int32_t best = 0;
    // The score the player held before and the score held now. A first score sets only treeAdd;
    // raising 100 to 150 sets treeRemove to 100 and treeAdd to 150, which leaves the total
    // unchanged.
    std::optional<int32_t> treeRemove;
    std::optional<int32_t> treeAdd;
    // Fulfilled once the group has been committed or has failed. The change lives on the waiting
    // caller's stack, so nothing may touch it after that.
    std::promise<void> done;
};

namespace {

using Connection = SqliteStorage::Connection;

// Resets a cached statement when a call is done with it, so it holds no read lock.
class Query {
public:
    // A failed prepare leaves stmt_ null; the Bind calls then do nothing and Step reports an
    // error, so callers need to check only the result of the step. Two live Query objects with the
    // same literal on one connection would share a statement, and the second would reset the
    // first.
    Query(Connection& c, const char* sql) : stmt_(c.Prepare(sql)) {}
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query() {
        if (stmt_) sqlite3_reset(stmt_);
    }
    explicit operator bool() const { return stmt_ != nullptr; }
    Query& Bind(int i, int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    Query& Bind(int i, std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive this
        // call.
        if (stmt_) sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& BindNull(int i) {
        if (stmt_) sqlite3_bind_null(stmt_, i);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // For statements that return no rows. A row counts as not done, just as an error does.
    bool Done() { return Step() == SQLITE_DONE; }
    // The column readers are valid only after Step has returned SQLITE_ROW, and they do not check
    // stmt_ for null.
    int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    bool IsNull(int col) { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
    std::string Text(int col) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        // The length comes from SQLite rather than from a terminator, so text with an embedded
        // zero byte survives whole. NULL reads as an empty string, so use IsNull where the
        // difference matters.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }

private:
    sqlite3_stmt* stmt_;
};

// A write transaction that rolls back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // and that can fail if another connection committed after this transaction had read.
    explicit Transaction(Connection& c) : c_(c), open_(c.Exec("BEGIN IMMEDIATE")) {}
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (open_) c_.Exec("ROLLBACK");
    }
    bool ok() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        // Cleared before the attempt so that the destructor does not roll back again. A COMMIT
        // that fails as busy leaves the transaction open, hence the explicit ROLLBACK below.
        open_ = false;
        if (c_.Exec("COMMIT")) return true;
        c_.Exec("ROLLBACK");
        return false;
    }

private:
    Connection& c_;
    bool open_;
};

// A read snapshot on a reader connection, so several queries of one answer agree.
class ReadSnapshot {
public:
    // A plain BEGIN reads nothing yet: the snapshot is fixed by the first SELECT that follows.
    // Declare queries after this object, so that they are reset before its destructor ends the
    // transaction.
    explicit ReadSnapshot(Connection& c) : c_(c), open_(c.Exec("BEGIN")) {}
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    ~ReadSnapshot() {
        if (open_) c_.Exec("COMMIT");
    }
    bool ok() const { return open_; }

private:
    Connection& c_;
    bool open_;
};

// Tells three cases apart: no row read gives exists = false and no value, a player without a score
// gives exists = true and no value, and a ranked player gives both. A score of 0 is a value and
// differs from having none.
std::optional<int64_t> ReadBest(Connection& c, int64_t userId, bool& exists) {
    Query q(c, "SELECT score FROM players WHERE userid = ?1");
    q.Bind(1, userId);
    exists = false;
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    exists = true;
    if (q.IsNull(0)) return std::nullopt;
    return q.Int(0);
}

}  // namespace

// Opens nothing; Start does the work that can fail.
SqliteStorage::SqliteStorage(std::string path, int openFlags) : path_(std::move(path)), openFlags_(openFlags) {}

// The writer stops first because its last commits can still signal the checkpoint thread through
// WalCommitted. Each flag is set under the mutex its thread waits with, otherwise the wake-up
// could fall between that thread's check and its sleep. The joinable tests cover a Start that
// failed before the threads existed.
SqliteStorage::~SqliteStorage() {
    {
        // The writer thread answers everything already queued before it stops.
        std::lock_guard lock(queueMutex_);
        writerStopping_ = true;
    }
    queueWake_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStopping_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
    {
        std::lock_guard lock(watchMutex_);
        stopping_ = true;
    }
    watchWake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& path, std::string& error) {
    // NOMUTEX removes SQLite's own locking per connection, so the code here must keep each
    // connection to one thread at a time: the writer by writeMutex_, the readers by lending them
    // out, the checkpointer by belonging to a single thread.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (path.starts_with("file:")) flags |= SQLITE_OPEN_URI;
    std::unique_ptr<SqliteStorage> s(new SqliteStorage(path, flags));
    if (!s->Start(error)) return nullptr;
    return s;
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::NewConnection(bool writer, std::string& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, openFlags_, nullptr);
    // Wrapped before the result is checked, because SQLite usually hands out a handle even when
    // opening fails; it carries the error text and must still be closed.
    auto c = std::make_unique<Connection>(raw);
    if (rc != SQLITE_OK) {
        error = "cannot open the database " + path_ + ": " + (raw ? c->Error() : sqlite3_errstr(rc));
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
    // SQLite sets this per connection and normally leaves it off. Without it, deleting a player
    // would leave that player's logins behind, since ON DELETE CASCADE would not act.
    if (!c->Exec("PRAGMA foreign_keys = ON")) {
        error = "cannot set up the database " + path_ + ": " + c->Error();
        return nullptr;
    }
    if (writer) {
        // The journal mode is a property of the file; asking for it also proves the file is a database.
        std::string mode;
        {
            Query q(*c, "PRAGMA journal_mode = WAL");
            if (q.Step() == SQLITE_ROW) mode = q.Text(0);
        }
        if (mode != "wal" && mode != "memory") {
            error = "cannot use the database " + path_ + ": " + (mode.empty() ? c->Error() : "no WAL journal");
            return nullptr;
        }
        // With FULL each commit in WAL mode syncs the log before it returns. NORMAL could lose
        // commits already reported as Ok when the power fails.
        if (!c->Exec("PRAGMA synchronous = FULL")) {
            error = "cannot set up the database " + path_ + ": " + c->Error();
            return nullptr;
        }
    }
    return c;
}

// The order matters: migrate, fill the tree, record the data version, open the checkpointer, and
// only then start the threads that use all of it. An early return inside the block rolls the
// migration back through tx.
bool SqliteStorage::Start(std::string& error) {
    writer_ = NewConnection(true, error);
    if (!writer_) return false;
    Connection& w = *writer_;
    {
        Transaction tx(w);
        if (!tx.ok()) {
            error = "cannot open the database " + path_ + ": " + w.Error();
            return false;
        }
        if (!w.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
            error = "cannot migrate the database " + path_ + ": " + w.Error();
            return false;
        }
        int64_t version = 0;
        // Separates a new database from one with a stored version. A new one has no row, so
        // version stays 0, kMigrations[0] runs and 1 is inserted; opened again, it reads 1, runs
        // no step and updates the row.
        bool hasRow = false;
        {
            Query q(w, "SELECT version FROM schema_version");
            if (q.Step() == SQLITE_ROW) version = q.Int(0), hasRow = true;
        }
        if (version > kSchemaVersion) {
            error = "the database " + path_ + " has schema version " + std::to_string(version) +
                    ", newer than this kelvarin-server knows (" + std::to_string(kSchemaVersion) + ")";
            return false;
        }
        for (int64_t v = version; v < kSchemaVersion; ++v) {
            if (!w.Exec(kMigrations[v])) {
                error = "cannot migrate the database " + path_ + " to schema version " + std::to_string(v + 1) + ": " +
                        w.Error();
                return false;
            }
        }
        Query set(w, hasRow ? "UPDATE schema_version SET version = ?1" : "INSERT INTO schema_version VALUES (?1)");
        if (!set.Bind(1, kSchemaVersion).Done() || !tx.Commit()) {
            error = "cannot migrate the database " + path_ + ": " + w.Error();
            return false;
        }
    }
    if (!RebuildTree(w)) {
        error = "cannot read the ranking from the database " + path_ + ": " + w.Error();
        return false;
    }
    {
        // The baseline that WatchForOtherWriters compares later values with.
        Query q(w, "PRAGMA data_version");
        if (q.Step() == SQLITE_ROW) lastDataVersion_ = q.Int(0);
    }
    // A connection of its own lets the checkpoint thread copy pages without holding writeMutex_,
    // so writes go on meanwhile.
    checkpointer_ = NewConnection(false, error);
    if (!checkpointer_) return false;
    if (!checkpointer_->Exec("PRAGMA synchronous = FULL")) {
        error = "cannot set up the database " + path_ + ": " + checkpointer_->Error();
        return false;
    }
    // Replaces SQLite's own checkpoint after a commit, which would run on the writer.
    sqlite3_wal_hook(w.db(), &SqliteStorage::WalCommitted, this);
    // Started last, when nothing below can fail any more and the members they read are set.
    watcher_ = std::thread([this] { WatchForOtherWriters(); });
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
    writerThread_ = std::thread([this] { WriteLoop(); });
    return true;
}

// SQLite calls this after each commit on the writer connection, on the committing thread, with the
// number of pages now in the log. Below kCheckpointPages nothing happens, from there the
// checkpoint thread is woken, and from kWriterCheckpointPages the committing thread copies the
// pages itself.
int SqliteStorage::WalCommitted(void* self, sqlite3* db, const char*, int pages) {
    auto* storage = static_cast<SqliteStorage*>(self);
    if (pages >= kWriterCheckpointPages) {
        // The log restarts only once every page of it has been copied back, which a
        // checkpoint beside a busy writer rarely sees; here no write runs beside it.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
        {
            std::lock_guard lock(storage->checkpointMutex_);
            storage->checkpointWanted_ = true;
        }
        storage->checkpointWake_.notify_one();
    }
    // Another code would come back as the result of the COMMIT, although the data is already
    // stored.
    return SQLITE_OK;
}

void SqliteStorage::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex_);
    for (;;) {
        checkpointWake_.wait(lock, [this] { return checkpointStopping_ || checkpointWanted_; });
        if (checkpointStopping_) return;
        // Cleared before the work, so a request that arrives during the checkpoint sets it again
        // and causes another pass. Several requests before a pass merge into one.
        checkpointWanted_ = false;
        // WalCommitted takes this mutex on the committing thread; holding it during the copy would
        // make commits wait for the disk.
        lock.unlock();
        // PASSIVE waits for no reader and no writer; what it cannot copy now, the next one does.
        sqlite3_wal_checkpoint_v2(checkpointer_->db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}

// Hands the change to the writer thread and blocks until its group is finished. The queue holds
// only a pointer to the caller's object, so returning earlier would leave it dangling. Don't call
// this with writeMutex_ held: the writer needs that mutex to finish.
StoreStatus SqliteStorage::Write(PendingWrite& change) {
    std::future<void> done = change.done.get_future();
    {
        std::lock_guard lock(queueMutex_);
        if (writerStopping_) return StoreStatus::Failed;
        queue_.push_back(&change);
    }
    queueWake_.notify_one();
    done.wait();
    return change.status;
}

void SqliteStorage::WriteLoop() {
    std::vector<PendingWrite*> batch;
    for (;;) {
        {
            std::unique_lock lock(queueMutex_);
            queueWake_.wait(lock, [this] { return writerStopping_ || !queue_.empty(); });
            // Tested instead of writerStopping_, so the thread ends only when it has been told to
            // stop and the queue is drained. Write refuses new changes by then.
            if (queue_.empty()) return;
            // No waiting for more to arrive: while one transaction waits for the disk the
            // next group gathers by itself, so a lone request pays no extra delay.
            const auto n = static_cast<std::ptrdiff_t>(std::min(queue_.size(), kMaxBatch));
            batch.assign(queue_.begin(), queue_.begin() + n);
            queue_.erase(queue_.begin(), queue_.begin() + n);
        }
        CommitBatch(batch);
        // Each caller may return and destroy its change as soon as this is set, so the pointers
        // are only discarded afterwards.
        for (PendingWrite* change : batch) change->done.set_value();
        batch.clear();
    }
}

// Runs a group in one transaction, so that many changes share one disk sync, with a savepoint
// around each so that one failure does not undo its neighbours. If A succeeds, B names an unknown
// user and C succeeds, then A and C are committed and B reports UnknownUser. If the transaction
// itself is lost, the whole group reports Failed.
void SqliteStorage::CommitBatch(const std::vector<PendingWrite*>& batch) {
    std::lock_guard lock(writeMutex_);
    Connection& c = *writer_;
    auto failAll = [&] {
        for (PendingWrite* change : batch) change->status = StoreStatus::Failed;
    };
    if (!c.Exec("BEGIN IMMEDIATE")) return failAll();
    bool lost = false;
    for (PendingWrite* change : batch) {
        if (!Query(c, "SAVEPOINT one_change").Done()) {
            lost = true;
            break;
        }
        try {
            change->status = change->apply(c, *change);
        } catch (const std::exception&) {
            // Out of memory binding a value: this change fails, the writer thread goes on.
            change->status = StoreStatus::Failed;
        }
        if (change->status == StoreStatus::Ok) {
            lost = !Query(c, "RELEASE one_change").Done();
        } else if (sqlite3_get_autocommit(c.db())) {
            // The database rolled the whole transaction back (a full disk, an I/O error):
            // the changes before this one are gone too.
            lost = true;
        } else {
            // A change that is rolled back must not move the tree, even if it set these before it
            // failed.
            change->treeRemove.reset();
            change->treeAdd.reset();
            // ROLLBACK TO undoes the work but keeps the savepoint open; RELEASE then removes it,
            // so the next change starts at the outer level again.
            lost = !Query(c, "ROLLBACK TO one_change").Done() || !Query(c, "RELEASE one_change").Done();
        }
        if (lost) break;
    }
    if (lost || !c.Exec("COMMIT")) {
        // Autocommit is off only while a transaction is open. SQLite may already have ended it, as
        // it does when the commit hook refuses, and then there is nothing to roll back.
        if (!sqlite3_get_autocommit(c.db())) c.Exec("ROLLBACK");
        return failAll();
    }
    // Taken after the commit, so rank lookups are not held up by the disk. writeMutex_ is still
    // held, which keeps RebuildTree from reading the new rows first and having these moves counted
    // twice.
    std::unique_lock treeLock(treeMutex_);
    for (const PendingWrite* change : batch) {
        if (change->status != StoreStatus::Ok) continue;
        if (change->treeRemove) tree_.Add(*change->treeRemove, -1);
        if (change->treeAdd) tree_.Add(*change->treeAdd, 1);
    }
}

int SqliteStorage::CommitCheck(void* self) {
    // Called by SQLite with the write lock held, on the thread that commits.
    auto* storage = static_cast<SqliteStorage*>(self);
    // A nonzero result makes SQLite turn the COMMIT into a rollback, so CommitBatch sees an
    // ordinary failed commit.
    return storage->commitCheck_ && !storage->commitCheck_() ? 1 : 0;
}

void SqliteStorage::SetCommitCheckForTest(std::function<bool()> allow) {
    // Waits for a running group, so the function is not replaced while the hook may be calling it.
    std::lock_guard lock(writeMutex_);
    commitCheck_ = std::move(allow);
    sqlite3_commit_hook(writer_->db(), commitCheck_ ? &SqliteStorage::CommitCheck : nullptr, this);
}

// Counts changes still waiting; a group the writer has already taken is not included.
size_t SqliteStorage::QueuedWrites() {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

// Fills a separate tree and swaps it in at the end, so lookups use the old ranking meanwhile and
// keep it if the read fails. Once the threads run, the caller must hold writeMutex_. Players
// without a score are not ranked and are left out.
bool SqliteStorage::RebuildTree(Connection& db) {
    ScoreTree fresh;
    Query q(db, "SELECT score FROM players WHERE score IS NOT NULL");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) fresh.Add(static_cast<int32_t>(q.Int(0)), 1);
    if (rc != SQLITE_DONE) return false;
    std::unique_lock lock(treeMutex_);
    tree_ = std::move(fresh);
    return true;
}

void SqliteStorage::WatchForOtherWriters() {
    std::unique_lock wait(watchMutex_);
    // Wakes once a second, or at once on shutdown, so scores written by another process can be
    // missing from the ranking for a second or somewhat longer.
    while (!watchWake_.wait_for(wait, std::chrono::seconds(1), [this] { return stopping_; })) {
        std::lock_guard lock(writeMutex_);
        Query q(*writer_, "PRAGMA data_version");
        if (q.Step() != SQLITE_ROW) continue;
        // The writer's own commits leave its data_version alone; any change is another connection's.
        const int64_t version = q.Int(0);
        // The version moves on only after a successful rebuild; a failed one is tried again on the
        // next pass.
        if (version != lastDataVersion_ && RebuildTree(*writer_)) lastDataVersion_ = version;
    }
}

// Lends a connection to one caller, opening a new one when none is idle, so the pool grows to the
// largest number of simultaneous readers. The mutex is released before opening, which keeps a slow
// open from blocking others. Null means that opening failed.
std::unique_ptr<SqliteStorage::Connection> SqliteStorage::TakeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            auto c = std::move(readers_.back());
            readers_.pop_back();
            return c;
        }
    }
    std::string error;
    return NewConnection(false, error);
}

// Another thread may take the connection at once, so callers end their Query and ReadSnapshot
// objects in an inner block before they call this.
void SqliteStorage::GiveBackReader(std::unique_ptr<Connection> reader) {
    if (!reader) return;
    std::lock_guard lock(readersMutex_);
    readers_.push_back(std::move(reader));
}

std::optional<int64_t> SqliteStorage::CreateUser(const NewUser& user) {
    PendingWrite change;
    change.apply = [&user](Connection& c, PendingWrite& w) {
        Query q(c, "INSERT INTO players (os, device, lang_jp, created) VALUES (?1, ?2, ?3, ?4)");
        q.Bind(1, user.os).Bind(2, user.device).Bind(3, user.langJp ? 1 : 0).Bind(4, NowUnix());
        if (!q.Done()) return StoreStatus::Failed;
        // The id belongs to the last insert on this connection, so it is read before the next
        // change of the group runs.
        w.newId = sqlite3_last_insert_rowid(c.db());
        // The game keeps ids in int fields; an id past that range is never handed out.
        if (w.newId <= 0 || w.newId > std::numeric_limits<int32_t>::max()) return StoreStatus::Failed;
        return StoreStatus::Ok;
    };
    if (Write(change) != StoreStatus::Ok) return std::nullopt;
    return change.newId;
}

// False also covers a connection or query that failed.
bool SqliteStorage::UserExists(int64_t userId) {
    auto reader = TakeReader();
    if (!reader) return false;
    bool exists = false;
    {
        Query q(*reader, "SELECT 1 FROM players WHERE userid = ?1");
        exists = q.Bind(1, userId).Step() == SQLITE_ROW;
    }
    GiveBackReader(std::move(reader));
    return exists;
}

StoreStatus SqliteStorage::LogLogin(const LoginRecord& login) {
    PendingWrite change;
    change.apply = [&login](Connection& c, PendingWrite&) {
        bool exists = false;
        // Only exists is wanted here. Without the check, an unknown user would break the foreign
        // key and come back as Failed instead of UnknownUser.
        ReadBest(c, login.userId, exists);
        if (!exists) return StoreStatus::UnknownUser;
        Query q(
            c,
            "INSERT INTO logins (userid, at, play_cnt, tickets, level_clear, stars) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        q.Bind(1, login.userId).Bind(2, NowUnix()).Bind(3, login.playCount).Bind(4, login.tickets);
        q.Bind(5, login.levelClear).Bind(6, login.stars);
        return q.Done() ? StoreStatus::Ok : StoreStatus::Failed;
    };
    return Write(change);
}

StoreStatus SqliteStorage::SubmitScore(int64_t userId, int32_t score, int32_t* best) {
    PendingWrite change;
    // Keeps the higher of the old and new score. For an unranked player who sends 100 and then 150
    // in one group, the first change adds 100 to the tree and the second removes 100 and adds 150,
    // leaving one entry at 150. An equal or lower score changes nothing and still returns Ok with
    // the old best.
    change.apply = [userId, score](Connection& c, PendingWrite& w) {
        bool exists = false;
        // Reads this transaction's own earlier changes too, so two offers of one player
        // in one group still keep the higher.
        const std::optional<int64_t> old = ReadBest(c, userId, exists);
        if (!exists) return StoreStatus::UnknownUser;
        if (old && *old >= score) {
            w.best = static_cast<int32_t>(*old);
            return StoreStatus::Ok;
        }
        Query q(c, "UPDATE players SET score = ?2 WHERE userid = ?1");
        if (!q.Bind(1, userId).Bind(2, score).Done()) return StoreStatus::Failed;
        if (old) w.treeRemove = static_cast<int32_t>(*old);
        w.treeAdd = score;
        w.best = score;
        return StoreStatus::Ok;
    };
    const StoreStatus status = Write(change);
    // The caller's best is written only on Ok and otherwise keeps its value.
    if (status == StoreStatus::Ok && best) *best = change.best;
    return status;
}

StoreStatus SqliteStorage::SetName(int64_t userId, std::string_view name) {
    PendingWrite change;
    change.apply = [userId, name](Connection& c, PendingWrite&) {
        Query q(c, "UPDATE players SET name = ?2 WHERE userid = ?1");
        if (!q.Bind(1, userId).Bind(2, name).Done()) return StoreStatus::Failed;
        // SQLite counts matched rows even when the value stays the same, so 0 means there is no
        // such player and not that the name was already set.
        return sqlite3_changes(c.db()) == 0 ? StoreStatus::UnknownUser : StoreStatus::Ok;
    };
    return Write(change);
}

std::optional<int64_t> SqliteStorage::RankOf(int32_t score) {
    std::shared_lock lock(treeMutex_);
    // Equal scores share a rank and the next one skips: with 50, 40, 40 and 30, the score 40 ranks
    // 2 and 30 ranks 4. The score need not be held by anyone.
    return 1 + tree_.CountAbove(score);
}

std::optional<int64_t> SqliteStorage::RankedCount() {
    std::shared_lock lock(treeMutex_);
    return tree_.Total();
}

// Returns one page of the ranking, highest score first and ties by userid. An offset past the end
// or a limit of 0 gives an empty list, while none means that the database could not be read.
std::optional<std::vector<RankRow>> SqliteStorage::Rows(int64_t offset, int32_t limit) {
    std::vector<RankRow> rows;
    if (offset < 0 || limit <= 0) return rows;
    auto reader = TakeReader();
    if (!reader) return std::nullopt;
    bool ok = true;
    {
        std::shared_lock lock(treeMutex_);
        if (offset < tree_.Total()) {
            // The tree names the score at `offset` and how far into its ties the row is;
            // the index then reads forward from there instead of counting every row above.
            const int32_t score = tree_.ScoreAt(offset);
            // With scores 50, 40, 40, 40, 30, offset 2 and limit 3, the score is 40, one player is
            // above it and within is 1. The first query skips one of the 40s and returns the other
            // two; the second fetches the one row still needed, the 30.
            const int64_t within = offset - tree_.CountAbove(score);
            ReadSnapshot snapshot(*reader);
            ok = snapshot.ok();
            auto collect = [&](Query& q) {
                int rc;
                while ((rc = q.Step()) == SQLITE_ROW)
                    rows.push_back({q.Int(0), static_cast<int32_t>(q.Int(1)), q.Text(2)});
                return rc == SQLITE_DONE;
            };
            if (ok) {
                Query q(*reader,
                        "SELECT userid, score, name FROM players WHERE score = ?1 ORDER BY userid LIMIT ?2 OFFSET ?3");
                ok = collect(q.Bind(1, score).Bind(2, limit).Bind(3, within));
            }
            if (ok && rows.size() < static_cast<size_t>(limit)) {
                Query q(
                    *reader,
                    "SELECT userid, score, name FROM players WHERE score < ?1 ORDER BY score DESC, userid LIMIT ?2");
                ok = collect(q.Bind(1, score).Bind(2, limit - static_cast<int64_t>(rows.size())));
            }
        }
    }
    GiveBackReader(std::move(reader));
    if (!ok) return std::nullopt;
    return rows;
}

// None stands for an unknown id and for a failed read alike. A player who has no score yet is
// returned with bestScore empty.
std::optional<UserRecord> SqliteStorage::GetUser(int64_t userId) {
    auto reader = TakeReader();
    if (!reader) return std::nullopt;
    std::optional<UserRecord> user;
    {
        Query q(*reader, "SELECT userid, name, score, created FROM players WHERE userid = ?1");
        if (q.Bind(1, userId).Step() == SQLITE_ROW) {
            user = UserRecord{q.Int(0), q.Text(1), std::nullopt, q.Int(3)};
            if (!q.IsNull(2)) user->bestScore = static_cast<int32_t>(q.Int(2));
        }
    }
    GiveBackReader(std::move(reader));
    return user;
}

// Works on the writer connection directly instead of through the queue, so it waits for a running
// group and then commits alone. Early returns roll back through tx.
StoreStatus SqliteStorage::DeleteUser(int64_t userId) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(*writer_);
    if (!tx.ok()) return StoreStatus::Failed;
    bool exists = false;
    const std::optional<int64_t> old = ReadBest(*writer_, userId, exists);
    if (!exists) return StoreStatus::UnknownUser;
    Query q(*writer_, "DELETE FROM players WHERE userid = ?1");
    if (!q.Bind(1, userId).Done() || !tx.Commit()) return StoreStatus::Failed;
    // The tree follows only after the commit, and an unranked player was never counted in it.
    if (old) {
        std::unique_lock treeLock(treeMutex_);
        tree_.Add(static_cast<int32_t>(*old), -1);
    }
    return StoreStatus::Ok;
}

// Writes one JSON object per line in the form Import reads, from a single snapshot. Logins and the
// os, device and lang_jp columns are not included.
bool SqliteStorage::Export(std::ostream& out) {
    auto reader = TakeReader();
    if (!reader) return false;
    bool ok = true;
    {
        ReadSnapshot snapshot(*reader);
        Query q(*reader, "SELECT userid, name, score, created FROM players ORDER BY userid");
        int rc = SQLITE_DONE;
        while (ok && (rc = q.Step()) == SQLITE_ROW) {
            nlohmann::json line = {{"userid", q.Int(0)}, {"name", q.Text(1)}};
            // Left out for an unranked player; Import turns the missing key back into NULL.
            if (!q.IsNull(2)) line["score"] = q.Int(2);
            line["created"] = q.Int(3);
            // A name that is not valid UTF-8 would make dump throw; this handler puts the
            // replacement character in its place.
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
            ok = static_cast<bool>(out);
        }
        ok = ok && snapshot.ok() && rc == SQLITE_DONE;
    }
    GiveBackReader(std::move(reader));
    out.flush();
    // Checked again after the flush, since buffered output may fail only then.
    return ok && static_cast<bool>(out);
}

bool SqliteStorage::Import(std::istream& in, std::string& error) {
    std::lock_guard lock(writeMutex_);
    Transaction tx(*writer_);
    if (!tx.ok()) {
        error = "the database refused the import: " + writer_->Error();
        return false;
    }
    std::string text;
    int64_t lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Parsing without exceptions yields a discarded value for broken text, and the object test
        // below rejects that as well.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object()) return fail("not a JSON object");
        // A missing key passes and leaves out empty; a wrong type or range fails. That is why
        // userid is also tested for being present.
        auto intField = [&](const char* key, int64_t lo, int64_t hi, std::optional<int64_t>& out) {
            auto it = j.find(key);
            if (it == j.end()) return true;
            if (!it->is_number_integer()) return false;
            // An unsigned number too large for int64_t turns negative here, for example
            // 18446744073709551615 into -1, and falls below lo, which is 0 or 1 for each field.
            const int64_t v = it->get<int64_t>();
            if (v < lo || v > hi) return false;
            out = v;
            return true;
        };
        std::optional<int64_t> id, score, created;
        if (!intField("userid", 1, std::numeric_limits<int32_t>::max(), id) || !id)
            return fail("\"userid\" must be a whole number from 1 to 2147483647");
        // The rank tree holds only this range; which scores a game can reach is the admin
        // import's to check, the same for every database.
        if (!intField("score", 0, ScoreTree::kMaxScore, score))
            return fail("\"score\" must be a whole number from 0 to " + std::to_string(ScoreTree::kMaxScore));
        if (!intField("created", 0, std::numeric_limits<int64_t>::max(), created))
            return fail("\"created\" must be a whole number of seconds");
        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) return fail("\"name\" must be a string");
            name = it->get<std::string>();
        }
        // For a known id this replaces name, score and created but keeps the other columns and the
        // logins. Unlike SubmitScore it can lower a score, and a line without one clears it.
        Query q(*writer_,
                "INSERT INTO players (userid, name, score, created) VALUES (?1, ?2, ?3, ?4) "
                "ON CONFLICT (userid) DO UPDATE SET name = excluded.name, score = excluded.score, "
                "created = excluded.created");
        q.Bind(1, *id).Bind(2, name).Bind(4, created.value_or(NowUnix()));
        if (score) {
            q.Bind(3, *score);
        } else {
            q.BindNull(3);
        }
        if (!q.Done()) return fail("the database refused it: " + writer_->Error());
    }
    // The loop ends the same way at the end of the input and on a read error; without this test a
    // partly read file would be committed.
    if (in.bad()) {
        error = "the import could not be read";
        return false;
    }
    if (!tx.Commit()) {
        error = "the database refused the import: " + writer_->Error();
        return false;
    }
    // The import bypasses the tree, and the watcher does not see the writer's own commits, so the
    // ranking must be reread here. The rows are already committed and stay even if this fails.
    if (!RebuildTree(*writer_)) {
        error = "the import is stored but the ranking could not be reread: " + writer_->Error();
        return false;
    }
    return true;
}

}  // namespace server
