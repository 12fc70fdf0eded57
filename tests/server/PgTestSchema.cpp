#include "tests/server/PgTestSchema.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <random>

namespace server::test {
namespace {

struct Conn {
    explicit Conn(const std::string& url) : conn(PQconnectdb(url.c_str())) {
        if (conn)
            PQsetNoticeProcessor(
                conn, [](void*, const char*) {}, nullptr);
    }
    ~Conn() { PQfinish(conn); }
    bool Ok() const { return conn && PQstatus(conn) == CONNECTION_OK; }
    PGconn* conn;
};

std::string WithSearchPath(const std::string& url, const std::string& schema) {
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

}  // namespace

std::string PgTestUrl(std::string& why) {
    if (const char* reason = std::getenv("KELVARIN_TEST_PG_SKIP"); reason && *reason) {
        why = reason;
        return {};
    }
    const char* url = std::getenv("KELVARIN_TEST_PG_URL");
    if (!url || !*url) {
        why = "KELVARIN_TEST_PG_URL is not set (scripts/test starts a PostgreSQL and sets it)";
        return {};
    }
    return url;
}

PgTestSchema::PgTestSchema() {
    baseUrl_ = PgTestUrl(skipReason_);
    if (baseUrl_.empty()) return;
    // Test processes run side by side, so the name carries the process id and a random part.
    static std::atomic<int> counter{0};
    std::random_device random;
    name_ =
        "kt_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random() % 100000);
    Conn conn(baseUrl_);
    if (!conn.Ok()) {
        skipReason_ = "cannot connect to the test PostgreSQL: " + std::string(PQerrorMessage(conn.conn));
        return;
    }
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.conn, ("CREATE SCHEMA " + name_).c_str()),
                                                         &PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) {
        skipReason_ = "cannot create a test schema: " + std::string(PQerrorMessage(conn.conn));
        return;
    }
    url_ = WithSearchPath(baseUrl_, name_);
}

PgTestSchema::~PgTestSchema() {
    if (url_.empty()) return;
    Conn conn(baseUrl_);
    if (conn.Ok()) PQclear(PQexec(conn.conn, ("DROP SCHEMA " + name_ + " CASCADE").c_str()));
}

bool PgTestSchema::Exec(const std::string& sql) const {
    Conn conn(url_);
    if (!conn.Ok()) return false;
    PGresult* result = PQexec(conn.conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

std::string PgTestSchema::QueryValue(const std::string& sql) const {
    Conn conn(url_);
    if (!conn.Ok()) return {};
    PGresult* result = PQexec(conn.conn, sql.c_str());
    std::string value;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) value = PQgetvalue(result, 0, 0);
    PQclear(result);
    return value;
}

}  // namespace server::test
