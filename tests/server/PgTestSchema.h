// A fresh, empty PostgreSQL schema for one test, in the database that scripts/test
// started (KELVARIN_TEST_PG_URL). Storage opened on Url() creates its tables there, so
// tests running side by side in one database never see each other's players. The
// schema is dropped when this object goes.
#pragma once

#include <string>

namespace server::test {

class PgTestSchema {
public:
    /// Creates the schema; when there is no database to use, Available() is false and
    /// SkipReason() says why in one line.
    PgTestSchema();
    PgTestSchema(const PgTestSchema&) = delete;
    PgTestSchema& operator=(const PgTestSchema&) = delete;
    ~PgTestSchema();

    bool Available() const { return !url_.empty(); }
    const std::string& SkipReason() const { return skipReason_; }
    /// A libpq URL whose sessions create and find tables in this schema only.
    const std::string& Url() const { return url_; }
    /// The schema's name (for statements a test runs itself).
    const std::string& Name() const { return name_; }
    /// Runs `sql` on the schema (search_path set to it); false when it fails.
    bool Exec(const std::string& sql) const;
    /// The first column of the first row of `sql`'s answer, or empty when it fails.
    std::string QueryValue(const std::string& sql) const;

private:
    std::string baseUrl_;
    std::string url_;
    std::string name_;
    std::string skipReason_;
};

/// The test database's URL from KELVARIN_TEST_PG_URL, or empty with `why` set.
std::string PgTestUrl(std::string& why);

}  // namespace server::test
