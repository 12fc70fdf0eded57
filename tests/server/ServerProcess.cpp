/*
 * Runs the server binary as a child process, learns its port from its log and talks to it over
 * loopback HTTP. Start has to succeed before Call, PostRaw, Get or NewUser are of use, because
 * they connect to the port_ it fills in. pid_ is positive only while there is a child still to be
 * ended and reaped, and Stop, Kill and the destructor rely on that. Call signs its fields with
 * SignedBody and passes the text to PostRaw, while Admin and RunBinary start the same binary a
 * second time and wait for it to end. Child output goes to files in dir_, which are read back
 * afterwards.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program. Passing it to posix_spawn gives the children the
// environment of the tests.
extern char** environ;

namespace server::test {

namespace {

// Gives two lower-case digits per byte, high half first, so a byte of 0x3f is written "3f".
std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < size; ++i) out += {hex[digest[i] >> 4], hex[digest[i] & 15]};
    return out;
}

// A file that cannot be opened gives an empty string rather than an error, so Start can poll the
// log without checking for it first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the binary with `args`, stdout and stderr into files; returns its pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& out, const std::string& err) {
    // argv holds bare pointers into bin and copy, so both must stay alive and unchanged until
    // posix_spawn returns. The arguments are copied because data() has to be writable for the
    // char* array.
    std::vector<char*> argv;
    std::string bin = KELVARIN_SERVER_BIN;
    argv.push_back(bin.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as its input the child cannot block on a terminal. The two output files are
    // truncated at each spawn; without that, Start could find the "listening on" line of an
    // earlier run and take a stale port.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // posix_spawn returns an error number and may leave pid unspecified on failure, hence the
    // reset to -1 that callers test for.
    if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Polls about 100 times a second. A normal exit gives its own code and a death by signal gives 128
// plus the signal number, so SIGKILL (9) comes back as 137. -1 means the time ran out and the
// child has not been reaped.
int WaitExit(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

WireAnswer FromResult(const httplib::Result& r) {
    WireAnswer a;
    if (!r) return a;
    a.status = r->status;
    a.raw = r->body;
    // With exceptions turned off, a parse error gives a discarded value. It is replaced by null so
    // that errcd() answers -1 for it, as for anything else that is not an object.
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    if (a.body.is_discarded()) a.body = nullptr;
    return a;
}

}  // namespace

ServerProcess::ServerProcess() {
    std::filesystem::create_directories(dir_ / "files/adorder");
    std::filesystem::create_directories(dir_ / "files/ads");
    const std::string secrets = dir_ / "secrets.json";
    std::ofstream(secrets) << "{\"keyForHashHead\":\"" << kHead << "\",\"keyForHashTail\":\"" << kTail << "\"}";
    // The stream above is a temporary, closed at the end of its statement, so the text is complete
    // here. Secrets::Load refuses a file with mode 0644, so the mode must not be left to the
    // umask.
    chmod(secrets.c_str(), 0600);
}

// The child is ended here, before the members are destroyed, so it is gone by the time dir_
// removes the folder it works in.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) Kill();
}

std::optional<std::string> ServerProcess::SharedDatabase() {
    const char* db = std::getenv("KELVARIN_TEST_DB");
    // A variable that is set but empty counts as not set.
    if (!db || !*db) return std::nullopt;
    return std::string(db);
}

// Start and Admin both take their storage from here, which keeps the server and the admin commands
// on the same data.
std::vector<std::string> ServerProcess::StorageArgs() const {
    if (auto db = SharedDatabase()) return {"--db", *db};
    return {"--data-dir", dir_ / "data"};
}

std::string ServerProcess::Log() const { return ReadFile(dir_ / "server.log"); }

bool ServerProcess::Start(const std::vector<std::string>& extra, std::string* error) {
    // This holds only until a first start has succeeded, since port_ keeps its value after Stop or
    // Kill. A restart within one test therefore keeps the players it stored.
    if (SharedDatabase() && pid_ < 0 && port_ == 0) {
        // A shared database starts each test empty.
        auto [rc, out] = Admin({"export", "-"});
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            // The export has one JSON object per line. Lines that do not parse, or have no userid,
            // are passed over.
            const auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("userid")) Admin({"delete", std::to_string(j["userid"].get<int64_t>())});
        }
    }
    // Port 0 lets the system pick a free port, which is why the real one has to be read from the
    // log.
    std::vector<std::string> args = {"serve",   "--listen",     "127.0.0.1:0",    "--secrets", dir_ / "secrets.json",
                                     "--files", dir_ / "files", "--rate-address", "0",         "--rate-user",
                                     "0"};
    for (const auto& a : StorageArgs()) args.push_back(a);
    for (const auto& a : extra) args.push_back(a);
    const std::string log = dir_ / "server.log";
    pid_ = Spawn(args, dir_ / "server.out", log);
    if (pid_ < 0) return false;
    // 1500 rounds with 10 ms of sleep make about 15 seconds, and the whole log is read afresh in
    // each.
    for (int i = 0; i < 1500; ++i) {
        const std::string text = ReadFile(log);
        const size_t at = text.find("listening on http");
        if (at != std::string::npos) {
            const size_t colon = text.find(':', text.find("//", at) + 2);
            const size_t end = text.find('\n', colon);
            if (colon != std::string::npos && end != std::string::npos) {
                port_ = std::stoi(text.substr(colon + 1, end - colon - 1));
                return true;
            }
        }
        int status = 0;
        // The child ended early and this call has reaped it. pid_ is cleared so that the Kill
        // below does not signal a number the system may have given to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (error) *error = ReadFile(log);
    Kill();
    return false;
}

// A server that ends through its own handler gives its own exit code, and one that SIGTERM (15)
// kills outright gives 143. -1 also stands for there being no server to stop.
int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const int rc = WaitExit(pid_, 15);
    if (rc == -1) Kill();
    pid_ = -1;
    return rc;
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // The wait reaps the child, which would otherwise stay behind as a zombie.
    WaitExit(pid_, 15);
    pid_ = -1;
}

std::pair<int, std::string> ServerProcess::Admin(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"admin"};
    for (const auto& a : StorageArgs()) all.push_back(a);
    for (const auto& a : args) all.push_back(a);
    const pid_t pid = Spawn(all, dir_ / "admin.out", dir_ / "admin.err");
    // -1 covers both a failed spawn and a command still running after 60 seconds.
    const int rc = pid < 0 ? -1 : WaitExit(pid, 60);
    return {rc, ReadFile(dir_ / "admin.out")};
}

// Unlike Admin, this adds no storage arguments and returns stderr instead of stdout.
std::pair<int, std::string> ServerProcess::RunBinary(const std::vector<std::string>& args) const {
    const pid_t pid = Spawn(args, dir_ / "run.out", dir_ / "run.err");
    const int rc = pid < 0 ? -1 : WaitExit(pid, 30);
    return {rc, ReadFile(dir_ / "run.err")};
}

// Each thread has its own generator, so concurrent callers share no state.
std::string ServerProcess::NewRand() {
    thread_local std::mt19937_64 rng{std::random_device{}()};
    const uint64_t hi = rng(), lo = rng();
    char text[37];
    // The fixed 4 is the version digit. The fourth group keeps 14 random bits under the variant
    // bits 10: top bits of 0xffff become 0x3fff, then 0xbfff, so it starts with 8, 9, a or b. The
    // text is 36 characters plus the terminator.
    snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-%04llx-%012llx", static_cast<unsigned long long>(hi >> 32),
             static_cast<unsigned long long>((hi >> 16) & 0xffff), static_cast<unsigned long long>(hi & 0xfff),
             static_cast<unsigned long long>(0x8000 | (lo >> 48 & 0x3fff)),
             static_cast<unsigned long long>(lo & 0xffffffffffffull));
    return text;
}

std::string ServerProcess::FormEncode(const std::string& text) {
    std::string out;
    static const char* hex = "0123456789ABCDEF";
    // The unsigned type matters: a negative char would be undefined for isalnum and would index
    // outside hex. "a b&c" becomes "a+b%26c".
    for (unsigned char c : text) {
        if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return out;
}

// The digest covers the plain values in field order, before encoding and without their names.
// Fields a=1 and b=2 are hashed as head, "12", the rand value, tail. rand is added before hashing
// and ck after it, so ck does not cover itself.
std::string ServerProcess::SignedBody(std::vector<std::pair<std::string, std::string>> fields, std::string* rand) {
    const std::string r = NewRand();
    if (rand) *rand = r;
    fields.emplace_back("rand", r);
    std::string joined = kHead;
    for (const auto& f : fields) joined += f.second;
    joined += kTail;
    fields.emplace_back("ck", Md5Hex(joined));
    std::string body;
    for (const auto& [k, v] : fields) {
        if (!body.empty()) body += '&';
        body += FormEncode(k);
        body += '=';
        body += FormEncode(v);
    }
    return body;
}

WireAnswer ServerProcess::Call(const std::string& endpoint, std::vector<std::pair<std::string, std::string>> fields,
                               std::string* rand) const {
    return PostRaw(endpoint, SignedBody(std::move(fields), rand));
}

WireAnswer ServerProcess::PostRaw(const std::string& endpoint, const std::string& body) const {
    // Each request has its own client, so no connection carries over from one call to the next.
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return FromResult(client.Post(("/ap/golf/api/" + endpoint).c_str(), body, "application/x-www-form-urlencoded"));
}

WireAnswer ServerProcess::Get(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers,
                              std::string* etag, std::string* lastModified) const {
    httplib::Client client("127.0.0.1", port_);
    // Sends the path just as the test wrote it, so escapes in it are not encoded again.
    client.set_url_encode(false);
    httplib::Headers h;
    for (const auto& [k, v] : headers) h.emplace(k, v);
    auto r = client.Get(path.c_str(), h);
    // Without an answer the caller's strings stay as they were; with one that lacks the header
    // they become empty.
    if (r && etag) *etag = r->get_header_value("ETag");
    if (r && lastModified) *lastModified = r->get_header_value("Last-Modified");
    return FromResult(r);
}

std::string ServerProcess::NewUser() const {
    const WireAnswer a = Call("newuid.php", {{"os", "Linux test"}, {"dvname", "wire client"}, {"lang_jp", "0"}});
    // The id is read as a JSON string here, while the export read in Start has it as a number. An
    // error answer gives an empty string.
    return a.errcd() == 0 && a.body.contains("userid") ? a.body["userid"].get<std::string>() : std::string();
}

std::optional<std::string> ServerProcess::QuerySqlite(const std::string& sql) const {
    if (SharedDatabase()) return std::nullopt;
    std::optional<std::string> out;
    // The database's file name is not assumed: each entry is tried until one gives a row. SQLite's
    // side files are skipped, as they are not databases themselves.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
        const std::string path = entry.path().string();
        if (path.ends_with("-wal") || path.ends_with("-shm") || path.ends_with("-journal")) continue;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Both calls accept null, and a handle has to be closed even when opening it failed.
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        if (out) break;
    }
    return out;
}

}  // namespace server::test
