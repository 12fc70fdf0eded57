// Load on a running kelvarin-server, the way many games would put it: every request is a
// URL-encoded POST with its own random UUID ("rand") and its own check value ("ck") over
// the secrets file's texts, sent over keep-alive connections by a few client threads.
// For each backend (SQLite; PostgreSQL where a URL is given) and each number of seeded
// players, it starts the server on a free loopback port, measures requests per second
// and the 50th and 99th percentile latency of getrank, getranklist (the your-rank page)
// and entryrank, then stops the server and checks that every score it acknowledged is
// stored. One table at the end. It reports numbers and never fails on a time; a lost
// score or an unexpected refusal makes the exit status non-zero.
#include <fcntl.h>
#include <httplib.h>
#if KELVARIN_SERVER_POSTGRES
#include <libpq-fe.h>
#endif
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/online/CheckValue.h"
#include "server/storage/Storage.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    std::string serverBinary = KELVARIN_SERVER_BINARY;
    std::string secretsFile = KELVARIN_SOURCE_DIR "/content/online.json";
    std::vector<int64_t> players = {10'000, 1'000'000};
    std::vector<std::string> backends = {"sqlite", "postgresql"};
    std::string pgUrl;
    double seconds = 5;
    int clientThreads = 4;
    std::string serverCpus;
    std::string clientCpus;
};

struct Secrets {
    std::string head, tail;
};

/// One row of the table.
struct Result {
    std::string backend;
    int64_t players = 0;
    std::string endpoint;
    int64_t requests = 0;
    double perSecond = 0;
    double p50Ms = 0, p99Ms = 0;
    int64_t refused = 0;
    std::string note;
};

std::vector<int> ParseCpus(const std::string& text) {
    std::vector<int> cpus;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        const std::size_t dash = part.find('-');
        const int from = std::stoi(part.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
        for (int cpu = from; cpu <= to; ++cpu) cpus.push_back(cpu);
    }
    return cpus;
}

void PinTo(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int cpu : cpus) CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

// A score some play can reach: stars 0..300, and a stroke bonus no larger than 1000 less
// the strokes those stars took at the least.
int32_t PlausibleScore(std::mt19937_64& random) {
    const int32_t stars = int32_t(random() % 301);
    const int32_t maxBonus = std::min(999, 1000 - (stars + 2) / 3);
    return stars * 1000 + int32_t(random() % (maxBonus + 1));
}

std::string RandomUuid(std::mt19937_64& random) {
    uint64_t high = random(), low = random();
    high = (high & ~0xF000ull) | 0x4000ull;                // version 4
    low = (low & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx", (unsigned long long)(high >> 32),
                  (unsigned long long)((high >> 16) & 0xFFFF), (unsigned long long)(high & 0xFFFF),
                  (unsigned long long)(low >> 48), (unsigned long long)(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::string FormEncode(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

/// The form body of one call: the parameters, a fresh "rand", and "ck" over all of them.
std::string Body(std::vector<game::ParamsKeyAndValue> params, const Secrets& secrets, std::mt19937_64& random) {
    params.push_back({"rand", RandomUuid(random)});
    const std::string ck = game::CheckValue::Compute(params, secrets.head, secrets.tail);
    std::string body;
    for (const auto& param : params) body += FormEncode(param.key) + "=" + FormEncode(param.value) + "&";
    return body + "ck=" + ck;
}

Secrets LoadSecrets(const std::string& path) {
    std::ifstream in(path);
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object() || !json.contains("keyForHashHead") || !json.contains("keyForHashTail")) {
        std::cerr << "server_load: " << path << " has no keyForHashHead and keyForHashTail\n";
        std::exit(2);
    }
    return {json["keyForHashHead"].get<std::string>(), json["keyForHashTail"].get<std::string>()};
}

// ---- where the players live ----

/// A fresh SQLite file or PostgreSQL schema, removed again at the end.
class Place {
public:
    Place(const std::string& backend, const std::string& pgUrl) : backend_(backend) {
        std::random_device random;
        const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(random() % 1000000);
        if (backend == "sqlite") {
            dir_ = std::filesystem::temp_directory_path() / ("kelvarin-load-" + tag);
            std::filesystem::create_directories(dir_);
            where_ = (dir_ / "kelvarin.sqlite3").string();
            return;
        }
        schema_ = "kelvarin_load_" + tag;
        adminUrl_ = pgUrl;
        Admin("CREATE SCHEMA " + schema_);
        where_ = pgUrl + (pgUrl.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
    }
    ~Place() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        if (!schema_.empty()) Admin("DROP SCHEMA " + schema_ + " CASCADE");
    }
    const std::string& Where() const { return where_; }

private:
    void Admin(const std::string& sql) const {
#if KELVARIN_SERVER_POSTGRES
        PGconn* conn = PQconnectdb(adminUrl_.c_str());
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        PQclear(PQexec(conn, sql.c_str()));
        PQfinish(conn);
#else
        (void)sql;
#endif
    }

    std::string backend_;
    std::filesystem::path dir_;
    std::string schema_, adminUrl_, where_;
};

/// Seeds `count` players (ids 1..count) with plausible scores through the storage's import.
bool Seed(const std::string& where, int64_t count, std::string& error) {
    std::unique_ptr<server::Storage> storage = server::OpenStorage(where, error);
    if (!storage) return false;
    std::mt19937_64 random(count);
    std::stringstream lines;
    for (int64_t id = 1; id <= count; ++id)
        lines << R"({"userid":)" << id << R"(,"name":"","score":)" << PlausibleScore(random)
              << R"(,"created":1700000000})" << '\n';
    return storage->Import(lines, error);
}

// ---- the server process ----

class ServerProcess {
public:
    ServerProcess(const Settings& settings, const std::string& where, const std::filesystem::path& logFile) {
        const std::vector<int> cpus = ParseCpus(settings.serverCpus);
        pid_ = fork();
        if (pid_ == 0) {
            PinTo(cpus);
            const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(log, 2);
            // No rate limits (every request comes from one address) and room for every rand.
            execl(settings.serverBinary.c_str(), settings.serverBinary.c_str(), "serve", "--listen", "127.0.0.1:0",
                  "--db", where.c_str(), "--secrets", settings.secretsFile.c_str(), "--quiet", "--rate-address", "0",
                  "--rate-user", "0", "--replay-capacity", "100000000", nullptr);
            _exit(127);
        }
        // The server prints its port once it listens.
        for (int i = 0; i < 600 && port_ == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::ifstream in(logFile);
            std::string line;
            while (std::getline(in, line)) {
                const std::size_t at = line.find("listening on http://127.0.0.1:");
                if (at != std::string::npos) port_ = std::stoi(line.substr(line.rfind(':') + 1));
            }
            int status = 0;
            if (port_ == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                std::ifstream again(logFile);
                std::getline(again, error_);
                break;
            }
        }
    }
    ~ServerProcess() { Stop(); }
    int Port() const { return port_; }
    const std::string& Error() const { return error_; }
    /// SIGTERM, as an operator's stop: in-flight requests drain first.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string error_;
};

// ---- load ----

using MakeParams = std::function<std::vector<game::ParamsKeyAndValue>(std::mt19937_64&, int64_t& user, int32_t& score)>;

struct ThreadTally {
    std::vector<float> latencyUs;
    int64_t refused = 0;
    std::map<int64_t, int32_t> acknowledged;  ///< entryrank: highest score answered with errcd 0, per player
};

Result Measure(const Settings& settings, const Secrets& secrets, int port, const std::string& endpoint,
               const MakeParams& makeParams, std::map<int64_t, int32_t>* acknowledged) {
    const std::string path = "/ap/golf/api/" + endpoint + ".php";
    const std::vector<int> cpus = ParseCpus(settings.clientCpus);
    std::vector<ThreadTally> tallies(settings.clientThreads);
    std::atomic<bool> measuring{false}, done{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < settings.clientThreads; ++t) {
        clients.emplace_back([&, t] {
            PinTo(cpus);
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);  // headers and body go out as separate writes
            std::mt19937_64 random(std::random_device{}() ^ (uint64_t(t) << 32));
            ThreadTally& tally = tallies[t];
            while (!done) {
                int64_t user = 0;
                int32_t score = 0;
                const std::string body = Body(makeParams(random, user, score), secrets, random);
                const auto start = Clock::now();
                const auto answer = client.Post(path, body, "application/x-www-form-urlencoded");
                const auto micros = std::chrono::duration<float, std::micro>(Clock::now() - start).count();
                bool ok = answer && answer->status == 200;
                if (ok) {
                    const nlohmann::json json = nlohmann::json::parse(answer->body, nullptr, false);
                    ok = json.is_object() && json.value("errcd", -1) == 0;
                }
                if (!measuring) continue;
                tally.latencyUs.push_back(micros);
                if (!ok) {
                    ++tally.refused;
                } else if (user != 0) {
                    int32_t& best = tally.acknowledged[user];
                    best = std::max(best, score);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // connections up, caches warm
    measuring = true;
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.seconds));
    measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    for (std::thread& client : clients) client.join();

    Result result;
    result.endpoint = endpoint;
    std::vector<float> all;
    for (ThreadTally& tally : tallies) {
        all.insert(all.end(), tally.latencyUs.begin(), tally.latencyUs.end());
        result.refused += tally.refused;
        if (acknowledged) {
            for (const auto& [user, score] : tally.acknowledged) {
                int32_t& best = (*acknowledged)[user];
                best = std::max(best, score);
            }
        }
    }
    result.requests = int64_t(all.size());
    result.perSecond = double(all.size() - result.refused) / elapsed;
    if (!all.empty()) {
        auto at = [&](double q) {
            std::vector<float>::iterator it =
                all.begin() + std::min<std::size_t>(all.size() - 1, std::size_t(q * all.size()));
            std::nth_element(all.begin(), it, all.end());
            return *it / 1000.0;
        };
        result.p50Ms = at(0.50);
        result.p99Ms = at(0.99);
    }
    return result;
}

/// Players whose stored best is below a score the server acknowledged.
int64_t CountLost(const std::string& where, const std::map<int64_t, int32_t>& acknowledged, std::string& error) {
    std::unique_ptr<server::Storage> storage = server::OpenStorage(where, error);
    if (!storage) return -1;
    int64_t lost = 0;
    for (const auto& [user, score] : acknowledged) {
        const std::optional<server::UserRecord> record = storage->GetUser(user);
        if (!record || !record->bestScore || *record->bestScore < score) ++lost;
    }
    return lost;
}

bool RunOne(const Settings& settings, const Secrets& secrets, const std::string& backend, int64_t players,
            std::vector<Result>& results) {
    auto note = [&](const std::string& text) {
        Result row;
        row.backend = backend;
        row.players = players;
        row.endpoint = "-";
        row.note = text;
        results.push_back(row);
        std::cerr << "server_load: " << backend << " " << players << ": " << text << "\n";
    };
    if (backend != "sqlite" && backend != "postgresql") {
        note("unknown backend (sqlite or postgresql)");
        return false;
    }
    if (backend == "postgresql" && settings.pgUrl.empty()) {
        note("skipped: no --pg-url and no KELVARIN_TEST_PG_URL");
        return true;
    }
    Place place(backend, settings.pgUrl);
    std::string error;
    const auto seedStart = Clock::now();
    if (!Seed(place.Where(), players, error)) {
        note("seeding failed: " + error);
        return false;
    }
    std::cerr << "server_load: " << backend << ": seeded " << players << " players in "
              << std::chrono::duration<double>(Clock::now() - seedStart).count() << " s\n";
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("kelvarin-load-" + std::to_string(::getpid()) + ".log");
    std::map<int64_t, int32_t> acknowledged;
    {
        ServerProcess server(settings, place.Where(), log);
        if (server.Port() == 0) {
            note("the server did not start: " + server.Error());
            std::filesystem::remove(log);
            return false;
        }
        const MakeParams getRank = [](std::mt19937_64& random, int64_t&, int32_t&) {
            return std::vector<game::ParamsKeyAndValue>{{"score", std::to_string(PlausibleScore(random))}};
        };
        const MakeParams getRankList = [](std::mt19937_64& random, int64_t&, int32_t&) {
            return std::vector<game::ParamsKeyAndValue>{
                {"page", "-1"}, {"limit", "100"}, {"score", std::to_string(PlausibleScore(random))}};
        };
        const MakeParams entryRank = [players](std::mt19937_64& random, int64_t& user, int32_t& score) {
            user = 1 + int64_t(random() % uint64_t(players));
            score = PlausibleScore(random);
            return std::vector<game::ParamsKeyAndValue>{{"diu", std::to_string(user)},
                                                        {"score", std::to_string(score)}};
        };
        for (const auto& [endpoint, make] : {std::pair{"getrank", getRank}, std::pair{"getranklist", getRankList},
                                             std::pair{"entryrank", entryRank}}) {
            Result row = Measure(settings, secrets, server.Port(), endpoint, make,
                                 std::string(endpoint) == "entryrank" ? &acknowledged : nullptr);
            row.backend = backend;
            row.players = players;
            results.push_back(row);
        }
        server.Stop();
    }
    std::filesystem::remove(log);
    const int64_t lost = CountLost(place.Where(), acknowledged, error);
    Result& entry = results.back();
    entry.note = lost < 0 ? "cannot check: " + error
                          : std::to_string(lost) + " of " + std::to_string(acknowledged.size()) +
                                " acknowledged players' scores lost";
    return lost == 0;
}

void PrintTable(const std::vector<Result>& results) {
    std::printf("%-11s %9s %-12s %9s %9s %8s %8s %8s  %s\n", "backend", "players", "endpoint", "requests", "req/s",
                "p50 ms", "p99 ms", "refused", "note");
    for (const Result& r : results) {
        if (r.endpoint == "-") {
            std::printf("%-11s %9lld %-12s %9s %9s %8s %8s %8s  %s\n", r.backend.c_str(), (long long)r.players, "-",
                        "-", "-", "-", "-", "-", r.note.c_str());
            continue;
        }
        std::printf("%-11s %9lld %-12s %9lld %9.0f %8.3f %8.3f %8lld  %s\n", r.backend.c_str(), (long long)r.players,
                    r.endpoint.c_str(), (long long)r.requests, r.perSecond, r.p50Ms, r.p99Ms, (long long)r.refused,
                    r.note.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (const char* url = std::getenv("KELVARIN_TEST_PG_URL")) settings.pgUrl = url;
    CLI::App app{"server_load: requests per second and latency of a running kelvarin-server"};
    app.add_option("--server", settings.serverBinary, "the kelvarin-server binary")->capture_default_str();
    app.add_option("--secrets", settings.secretsFile, "the secrets file (keyForHashHead, keyForHashTail)")
        ->capture_default_str();
    app.add_option("--players", settings.players, "numbers of seeded players, one run each")->capture_default_str();
    app.add_option("--backends", settings.backends, "sqlite and/or postgresql")->capture_default_str();
    app.add_option("--pg-url", settings.pgUrl, "PostgreSQL URL (default: KELVARIN_TEST_PG_URL)");
    app.add_option("--seconds", settings.seconds, "measured seconds per endpoint")->capture_default_str();
    app.add_option("--threads", settings.clientThreads, "client threads")->capture_default_str();
    app.add_option("--server-cpus", settings.serverCpus, "pin the server to these CPUs, e.g. 0-3");
    app.add_option("--client-cpus", settings.clientCpus, "pin the client threads to these CPUs, e.g. 4-7");
    CLI11_PARSE(app, argc, argv);
    signal(SIGPIPE, SIG_IGN);

    const Secrets secrets = LoadSecrets(settings.secretsFile);
    // The server takes its secrets only from a file nobody else can read; the shipped
    // test texts sit in a readable file of the source tree, so it gets a private copy.
    const std::filesystem::path privateSecrets =
        std::filesystem::temp_directory_path() / ("kelvarin-load-secrets-" + std::to_string(::getpid()) + ".json");
    {
        const int fd = ::open(privateSecrets.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const std::string text =
            nlohmann::json{{"keyForHashHead", secrets.head}, {"keyForHashTail", secrets.tail}}.dump();
        if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) {
            std::cerr << "server_load: cannot write " << privateSecrets << "\n";
            return 2;
        }
        ::close(fd);
    }
    settings.secretsFile = privateSecrets.string();
    std::vector<Result> results;
    bool ok = true;
    for (const std::string& backend : settings.backends) {
        for (const int64_t players : settings.players) ok = RunOne(settings, secrets, backend, players, results) && ok;
    }
    std::printf("%d client threads, %.1f s per endpoint%s%s\n", settings.clientThreads, settings.seconds,
                settings.serverCpus.empty() ? "" : (", server on CPUs " + settings.serverCpus).c_str(),
                settings.clientCpus.empty() ? "" : (", clients on CPUs " + settings.clientCpus).c_str());
    PrintTable(results);
    std::filesystem::remove(privateSecrets);
    for (const Result& r : results) ok = ok && r.refused == 0;
    return ok ? 0 : 1;
}
