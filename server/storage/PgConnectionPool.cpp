#include "server/storage/PgConnectionPool.h"

#include <utility>

namespace server {

std::string PgOneLine(const char* message) {
    std::string line;
    bool pendingSpace = false;
    for (const char* p = message ? message : ""; *p; ++p) {
        const char c = *p;
        if (c == '\n' || c == '\r' || c == '\t') {
            pendingSpace = !line.empty();
            continue;
        }
        if (pendingSpace && c != ' ') line += ' ';
        pendingSpace = false;
        line += c;
    }
    return line.empty() ? "unknown PostgreSQL error" : line;
}

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The URL without its password: "user:***@host" and "password=***". It need not parse;
// libpq quotes malformed URLs whole in its messages.
std::string RedactedUrl(std::string url) {
    const std::size_t scheme = url.find("://");
    const std::size_t from = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = url.find('@', from);
    const std::size_t colon = url.find(':', from);
    if (at != std::string::npos && colon != std::string::npos && colon < at && url.find('/', from) > at)
        url.replace(colon + 1, at - colon - 1, "***");
    for (std::size_t key = url.find("password="); key != std::string::npos; key = url.find("password=", key + 1)) {
        const std::size_t value = key + 9;
        const std::size_t end = url.find_first_of("& ", value);
        url.replace(value, (end == std::string::npos ? url.size() : end) - value, "***");
    }
    return url;
}

// Server notices ("relation already exists, skipping") are not failures; libpq would
// print them on stderr, under the request log.
void IgnoreNotice(void*, const char*) {}

}  // namespace

PgConnectionPool::PgConnectionPool(std::string url, std::size_t maxConnections, Setup setup)
    : url_(std::move(url)), maxConnections_(maxConnections > 0 ? maxConnections : 1), setup_(std::move(setup)) {}

PgConnectionPool::~PgConnectionPool() = default;

PgConnectionPool::Lease::~Lease() {
    if (conn_) pool_->Return(std::move(conn_));
}

// Defaults go before the URL so that a URL naming its own connect_timeout wins; the
// encoding goes after it because every text we send and read is UTF-8, whatever the URL
// says. Without a connect timeout an unreachable host would hold a request thread for
// the operating system's TCP time-out, minutes.
PgConn PgConnectionPool::Connect(std::string& error) const {
    const char* keys[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "kelvarin-server", url_.c_str(), "UTF8", nullptr};
    PgConn conn(PQconnectdbParams(keys, values, 1));
    if (conn) PQsetNoticeProcessor(conn.get(), IgnoreNotice, nullptr);
    if (!conn) {
        error = "PostgreSQL: out of memory while connecting";
        return nullptr;
    }
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        // The message names host and port, and for a malformed URL quotes the URL: the
        // password in it must not reach a log.
        std::string message = PgOneLine(PQerrorMessage(conn.get()));
        ReplaceAll(message, url_, RedactedUrl(url_));
        if (const char* password = PQpass(conn.get()); password && *password) ReplaceAll(message, password, "***");
        error = "PostgreSQL: cannot connect: " + message;
        return nullptr;
    }
    // An acknowledged write must survive a crash of the database machine, so a server
    // configured with asynchronous commit does not get to weaken that for our sessions.
    PgResult set(PQexec(conn.get(), "SET synchronous_commit = on"));
    if (!set || PQresultStatus(set.get()) != PGRES_COMMAND_OK) {
        error = "PostgreSQL: cannot set up the session: " + PgOneLine(PQerrorMessage(conn.get()));
        return nullptr;
    }
    return conn;
}

std::optional<PgConnectionPool::Lease> PgConnectionPool::Acquire(std::string& error) {
    {
        std::unique_lock lock(mutex_);
        returned_.wait(lock, [&] { return !idle_.empty() || open_ < maxConnections_; });
        if (!idle_.empty()) {
            PgConn conn = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(conn));
        }
        ++open_;  // reserve the slot before connecting outside the lock
    }
    PgConn conn = Connect(error);
    if (conn && setup_ && !setup_(conn.get(), error)) conn.reset();
    if (!conn) {
        std::lock_guard lock(mutex_);
        --open_;
        returned_.notify_one();
        return std::nullopt;
    }
    return Lease(*this, std::move(conn));
}

void PgConnectionPool::DropIdle() {
    std::vector<PgConn> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(idle_);
        open_ -= dropped.size();
        returned_.notify_all();
    }
}

void PgConnectionPool::Return(PgConn conn) {
    // A statement that failed inside a transaction leaves the session unusable until a
    // rollback; a lost server leaves it unusable for good. Either way the next caller
    // gets a fresh connection instead.
    const bool reusable = PQstatus(conn.get()) == CONNECTION_OK && PQtransactionStatus(conn.get()) == PQTRANS_IDLE;
    std::lock_guard lock(mutex_);
    if (reusable) {
        idle_.push_back(std::move(conn));
    } else {
        conn.reset();
        --open_;
    }
    returned_.notify_one();
}

}  // namespace server
