// The real kelvarin-server binary, started for a test on a free loopback port with
// its own secrets file, files folder and database, and a client that speaks only
// the game's wire format: URL-encoded form fields in order, a fresh version-4 UUID
// "rand", and "ck" = MD5(head + values + tail) computed here, independently of the
// server's code.
//
// The database is a temporary SQLite file, or the URL in KELVARIN_TEST_DB (for
// example a postgresql:// one), which is then emptied through the admin commands
// before each test.
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ServerTestDir.h"

namespace server::test {

/// One answer as the client saw it.
struct WireAnswer {
    int status = 0;       ///< HTTP status; 0 when the connection failed
    nlohmann::json body;  ///< the parsed JSON object (null when the body was not JSON)
    std::string raw;      ///< the body as sent
    int errcd() const { return body.is_object() ? body.value("errcd", -1) : -1; }
};

class ServerProcess {
public:
    static constexpr const char* kHead = "tHd4";
    static constexpr const char* kTail = "tTa1l8ch";

    ServerProcess();
    ~ServerProcess();

    /// Starts the server with `extra` arguments after the usual ones; false (and the log in
    /// `error`) when it did not report listening within 15 s.
    bool Start(const std::vector<std::string>& extra = {}, std::string* error = nullptr);
    /// SIGTERM and wait; the exit status (-1 when it did not end in 15 s).
    int Stop();
    /// SIGKILL and wait.
    void Kill();
    /// Runs "kelvarin-server admin ... args" on this server's storage; exit status and stdout.
    std::pair<int, std::string> Admin(const std::vector<std::string>& args) const;
    /// Runs "kelvarin-server ARGS" to its end; exit status and stderr.
    std::pair<int, std::string> RunBinary(const std::vector<std::string>& args) const;

    /// POSTs `fields` + rand + ck to "/ap/golf/api/" + endpoint; `rand` is the UUID it used.
    WireAnswer Call(const std::string& endpoint, std::vector<std::pair<std::string, std::string>> fields,
                    std::string* rand = nullptr) const;
    /// POSTs a raw body.
    WireAnswer PostRaw(const std::string& endpoint, const std::string& body) const;
    /// GETs a raw path with extra headers.
    WireAnswer Get(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers = {},
                   std::string* etag = nullptr, std::string* lastModified = nullptr) const;

    /// A new player's id, as text.
    std::string NewUser() const;

    /// The form body the game would write for these fields (with rand and ck appended).
    static std::string SignedBody(std::vector<std::pair<std::string, std::string>> fields, std::string* rand = nullptr);
    static std::string NewRand();
    static std::string FormEncode(const std::string& text);

    int port() const { return port_; }
    const ServerTestDir& dir() const { return dir_; }
    std::string Log() const;
    /// The database argument the server and admin get ("--db X" or "--data-dir D").
    std::vector<std::string> StorageArgs() const;
    /// Whether the tests run on a shared database named by KELVARIN_TEST_DB.
    static std::optional<std::string> SharedDatabase();
    /// The first column of the first row `sql` gives on the server's own SQLite file, opened
    /// read-only beside the running server; none on a shared database or when no row comes back.
    std::optional<std::string> QuerySqlite(const std::string& sql) const;

private:
    ServerTestDir dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace server::test
