// kelvarin-server: the game's online side (the API under /ap/golf/api/, the remote
// configuration and house adverts, /healthz) and the operator's admin commands.
//   kelvarin-server serve --listen 127.0.0.1:8080 --data-dir D --secrets F [--files DIR] [--db URL]
//   kelvarin-server admin (--data-dir D | --db URL) top|user|delete|rename|export|import ...
// Every failure at start is one line on stderr and a non-zero exit.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "server/api/GameApi.h"
#include "server/http/HttpServer.h"
#include "server/http/StaticFiles.h"
#include "server/ops/AdminCommands.h"
#include "server/ops/Secrets.h"
#include "server/storage/Storage.h"

namespace {

constexpr const char* kSqliteFile = "kelvarin.sqlite3";

// The storage address: --db when given, else the SQLite file in --data-dir (created 0700).
std::string StorageAddress(const std::string& db, const std::string& dataDir, std::string& error) {
    // An empty result means failure, with error set; both callers test for that.
    if (!db.empty()) return db;
    if (dataDir.empty()) {
        error = "give --data-dir (the embedded database) or --db";
        return {};
    }
    // mkdir makes only the last folder of the path, so its parent must exist. An existing folder
    // is accepted through EEXIST and keeps the mode it has.
    if (mkdir(dataDir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the data folder " + dataDir + ": " + std::strerror(errno);
        return {};
    }
    return dataDir + "/" + kSqliteFile;
}

// Splits at the last colon, so that an IPv6 host keeps its own: "[::1]:8080" gives host "::1",
// without the brackets, and port 8080. An empty host, as in ":8080", is refused.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string p = listen.substr(colon + 1);
    // At most five digits reach stoi, so its largest input is 99999 and it can neither overflow
    // nor throw; the range test after it then refuses 65536 and up.
    if (p.empty() || p.size() > 5 || p.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(p);
    return port <= 65535;
}

// The initial values are the command line's defaults, which the help text shows too. The limits on
// the numbers are enforced by the option checks in main; Serve uses the values without testing
// them again.
struct ServeArgs {
    std::string listen = "127.0.0.1:8080";
    std::string dataDir, secrets, files, db, tlsCert, tlsKey;
    int64_t replayWindowSec = 600;
    int64_t replayCapacity = 1'000'000;
    int64_t ratePerAddress = 600, burstPerAddress = 200;
    int64_t ratePerUser = 60, burstPerUser = 30;
    int threads = 16;
    bool trustProxy = false;
    bool quiet = false;
};

// Runs the server from start to stop and returns the exit code. Each start step returns through
// fail before the next begins, so a bad address or secrets file is reported before the database is
// opened. The locals are destroyed in reverse order: httpServer goes before the api, files and
// storage it refers to, and this declaration order has to stay.
int Serve(const ServeArgs& a) {
    auto fail = [](const std::string& line) {
        std::cerr << "kelvarin-server: " << line << '\n';
        return 1;
    };
    // SIGTERM and SIGINT are taken by one thread that asks the server to stop; every other
    // thread (the storage's and the request threads, all started later, inherit the mask)
    // leaves them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process; now
    // the write fails with EPIPE.
    signal(SIGPIPE, SIG_IGN);

    server::HttpServer::Options http;
    if (!SplitListen(a.listen, http.host, http.port)) return fail("--listen must be HOST:PORT, not " + a.listen);
    std::string error;
    const auto secrets = server::Secrets::Load(a.secrets, error);
    if (!secrets) return fail(error);
    const std::string where = StorageAddress(a.db, a.dataDir, error);
    if (where.empty()) return fail(error);
    const std::unique_ptr<server::Storage> storage = server::OpenStorage(where, error);
    if (!storage) return fail(error);
    server::StaticFiles files(a.files);
    // An empty root() after a non-empty --files means the path could not be resolved. Without this
    // test the server would start and answer 404 for every file.
    if (!a.files.empty() && files.root().empty()) return fail("the files folder " + a.files + " does not exist");

    server::ApiSettings settings;
    settings.keyForHashHead = secrets->keyForHashHead;
    settings.keyForHashTail = secrets->keyForHashTail;
    // Seconds become milliseconds: the default 600 gives 600000.
    settings.replayWindowMs = a.replayWindowSec * 1000;
    // The option's range, 1000 to 100000000, keeps the value positive, so the cast to an unsigned
    // type does not change it.
    settings.replayCapacity = static_cast<size_t>(a.replayCapacity);
    settings.addressPerMinute = a.ratePerAddress;
    settings.addressBurst = a.burstPerAddress;
    settings.userPerMinute = a.ratePerUser;
    settings.userBurst = a.burstPerUser;
    server::GameApi api(*storage, settings);

    http.tlsCert = a.tlsCert;
    http.tlsKey = a.tlsKey;
    http.threads = a.threads;
    http.trustForwardedFor = a.trustProxy;
    http.logRequests = !a.quiet;

    server::HttpServer httpServer(api, files, *storage, http);
    // Binding comes before the stopper thread is started, so this return leaves no thread to join.
    if (!httpServer.Bind(error)) return fail(error);
    std::cerr << "kelvarin-server: listening on " << (http.tlsCert.empty() ? "http://" : "https://")
              << a.listen.substr(0, a.listen.rfind(':')) << ':' << httpServer.port() << std::endl;

    // The thread holds a reference to httpServer, so it must be joined before Serve returns.
    // sigwait needs the signals blocked, as the mask set at the top of Serve, which this thread
    // inherits, sees to.
    std::thread stopper([&httpServer, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        httpServer.Stop();
    });
    const bool ran = httpServer.Run();
    // Run also ends without a signal when listening fails; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // The signal is blocked in the stopper, so it stays pending if the thread has not reached
    // sigwait yet, and the wake-up is not lost. Joining before the test of ran means that both
    // returns below leave no running thread behind; destroying a joinable std::thread would end
    // the process.
    stopper.join();
    if (!ran) return fail("the server stopped with an error");
    std::cerr << "kelvarin-server: stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"kelvarin-server: the game server (API, remote configuration, house adverts)"};
    // Exactly one subcommand must be given, here and again under admin. The dispatch after parsing
    // rests on this.
    app.require_subcommand(1);

    // The options write into these variables by reference during the parse, so they must stay in
    // scope until then. capture_default_str reads the value when it is called, hence the defaults
    // have to be in place already.
    ServeArgs s;
    CLI::App* serve = app.add_subcommand("serve", "answer the game's requests");
    serve->add_option("--listen", s.listen, "HOST:PORT to listen on (port 0: any free one)")->capture_default_str();
    serve->add_option("--data-dir", s.dataDir, "folder of the embedded database (kelvarin.sqlite3)");
    serve->add_option("--secrets", s.secrets, "JSON file with keyForHashHead and keyForHashTail, mode 600")->required();
    serve->add_option("--files", s.files, "folder with adorder/ and ads/ to serve");
    serve->add_option("--db", s.db, "postgresql:// URL or SQLite file path (instead of --data-dir)");
    serve->add_option("--tls-cert", s.tlsCert, "PEM certificate chain for HTTPS");
    serve->add_option("--tls-key", s.tlsKey, "PEM private key for HTTPS");
    serve->add_option("--replay-window", s.replayWindowSec, "seconds a rand value stays refused")
        ->check(CLI::Range(int64_t{1}, int64_t{86400}))
        ->capture_default_str();
    serve->add_option("--replay-capacity", s.replayCapacity, "rand values remembered at most")
        ->check(CLI::Range(int64_t{1000}, int64_t{100'000'000}))
        ->capture_default_str();
    serve->add_option("--rate-address", s.ratePerAddress, "requests a minute per client address (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    serve->add_option("--burst-address", s.burstPerAddress, "requests at once per client address")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    serve->add_option("--rate-user", s.ratePerUser, "requests a minute per user id (0: no limit)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    serve->add_option("--burst-user", s.burstPerUser, "requests at once per user id")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    serve->add_option("--threads", s.threads, "request threads")->check(CLI::Range(1, 1024))->capture_default_str();
    serve->add_flag("--trust-proxy", s.trustProxy, "take the client address from X-Forwarded-For (behind a proxy)");
    serve->add_flag("--quiet", s.quiet, "no line per request");

    std::string adminDataDir, adminDb;
    CLI::App* admin = app.add_subcommand("admin", "moderation and backups on the server's storage");
    admin->add_option("--data-dir", adminDataDir, "folder of the embedded database");
    admin->add_option("--db", adminDb, "postgresql:// URL or SQLite file path");
    admin->require_subcommand(1);
    int32_t topLimit = 20;
    // The user, delete and rename commands share this variable, which works because only one admin
    // command can be parsed in a run.
    int64_t userId = 0;
    // Shared by export and import. Export may leave the file out and then uses "-", standard
    // output; import requires it, so restoring from standard input has to be asked for with "-".
    std::string name, path = "-";
    CLI::App* top = admin->add_subcommand("top", "the best players");
    top->add_option("--limit", topLimit, "rows")->capture_default_str();
    CLI::App* user = admin->add_subcommand("user", "one player");
    user->add_option("userid", userId)->required();
    CLI::App* del = admin->add_subcommand("delete", "remove a player and their score");
    del->add_option("userid", userId)->required();
    CLI::App* rename = admin->add_subcommand("rename", "set a player's leaderboard name (\"\" clears it)");
    rename->add_option("userid", userId)->required();
    rename->add_option("name", name)->required();
    CLI::App* exp = admin->add_subcommand("export", "every player as JSON lines");
    exp->add_option("file", path, "where to write (- : standard output)");
    CLI::App* imp = admin->add_subcommand("import", "JSON lines from export; all or nothing");
    imp->add_option("file", path, "what to read (- : standard input)")->required();

    // A later --rate-user 0 overrides an earlier one, as a wrapper script adding settings expects.
    for (CLI::Option* o : serve->get_options()) o->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // The policy loop above reaches only options that already exist, so a new serve option must be
    // added before it. On --help or a bad argument this macro prints the message and returns from
    // main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    if (serve->parsed()) return Serve(s);

    std::string error;
    // The admin commands resolve the address with the same function as serve, so the same
    // --data-dir or --db leads to the same storage.
    const std::string where = StorageAddress(adminDb, adminDataDir, error);
    if (where.empty()) {
        std::cerr << "kelvarin-server admin: " << error << '\n';
        return 1;
    }
    const std::unique_ptr<server::Storage> storage = server::OpenStorage(where, error);
    if (!storage) {
        std::cerr << "kelvarin-server admin: " << error << '\n';
        return 1;
    }
    using server::AdminCommands;
    if (top->parsed()) return AdminCommands::Top(*storage, topLimit, std::cout, std::cerr);
    if (user->parsed()) return AdminCommands::User(*storage, userId, std::cout, std::cerr);
    if (del->parsed()) return AdminCommands::Delete(*storage, userId, std::cout, std::cerr);
    if (rename->parsed()) return AdminCommands::Rename(*storage, userId, name, std::cout, std::cerr);
    if (exp->parsed()) return AdminCommands::Export(*storage, path, std::cout, std::cerr);
    // No test is needed: one admin command is required and the other five have been ruled out, so
    // this is import. A new command must be tested above this line.
    return AdminCommands::Import(*storage, path, std::cout, std::cerr);
}
