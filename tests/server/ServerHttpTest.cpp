// The real server over HTTP, driven by a client that knows only the wire format.
// Answers are also read through the game's own reader and name decoder, so what
// the server sends is what the game can use.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "ServerProcess.h"
#include "game/online/WebRequestDataReader.h"
#include "game/player/EscapedText.h"

namespace server::test {
namespace {

std::optional<game::WebRequestData> AsGameReadsIt(const WireAnswer& a) {
    std::string error;
    auto d = game::WebRequestDataReader::Read(a.raw, error);
    EXPECT_TRUE(d) << error << ": " << a.raw;
    return d;
}

class ServerHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start({}, &error)) << error;
    }
    ServerProcess server_;
};

TEST_F(ServerHttpTest, PlayersScoresTieRanksAndPages) {
    std::vector<std::string> ids;
    for (int score : {900, 900, 800, 800, 700}) {
        ids.push_back(server_.NewUser());
        ASSERT_FALSE(ids.back().empty());
        const WireAnswer a = server_.Call("entryrank.php", {{"diu", ids.back()}, {"score", std::to_string(score)}});
        ASSERT_EQ(a.errcd(), 0) << a.raw;
        EXPECT_EQ(AsGameReadsIt(a)->score, score);
    }
    const WireAnswer lower = server_.Call("entryrank.php", {{"diu", ids[0]}, {"score", "5"}});
    EXPECT_EQ(AsGameReadsIt(lower)->score, 900);
    EXPECT_EQ(server_
                  .Call("loginlog.php",
                        {{"diu", ids[0]}, {"play_cnt", "4"}, {"ticket", "3"}, {"level_clear", "2"}, {"stars", "5"}})
                  .errcd(),
              0);
    EXPECT_EQ(server_.Call("checkalive.php", {}).errcd(), 0);

    for (auto [score, rank] : std::vector<std::pair<int, int>>{{900, 1}, {800, 3}, {750, 5}, {700, 5}, {1, 6}}) {
        const WireAnswer r = server_.Call("getrank.php", {{"score", std::to_string(score)}});
        EXPECT_EQ(AsGameReadsIt(r)->userrank, rank) << score;
    }
    const auto top = AsGameReadsIt(server_.Call("getranklist.php", {{"page", "0"}, {"limit", "100"}, {"score", ""}}));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->errcd, 0);
    EXPECT_EQ(top->page, 0);
    EXPECT_EQ(*top->list_score, (std::vector<int>{900, 900, 800, 800, 700}));
    EXPECT_EQ(top->list_userid->front(), std::stoi(ids[0]));
    EXPECT_EQ(top->list_username->size(), 5u);

    const auto mine =
        AsGameReadsIt(server_.Call("getranklist.php", {{"page", "-1"}, {"limit", "2"}, {"score", "800"}}));
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->errcd, 0);
    EXPECT_GE(mine->page, 1);
    EXPECT_EQ(mine->userrank, 3);
    EXPECT_EQ(mine->list_score->front(), 900) << "a row above the player's";
    EXPECT_EQ(mine->list_score->back(), 800);
}

TEST_F(ServerHttpTest, AJapaneseNameComesBackEscapedAndDecodes) {
    const std::string id = server_.NewUser();
    server_.Call("entryrank.php", {{"diu", id}, {"score", "42123"}});
    const std::string name = "やまだ 太郎😀";
    const WireAnswer set = server_.Call("updatelbname.php", {{"diu", id}, {"lbname", "  " + name + "\t"}});
    ASSERT_EQ(set.errcd(), 0) << set.raw;
    EXPECT_NE(set.raw.find("\\\\u3084\\\\u307e\\\\u3060"), std::string::npos) << "escaped a second time: " << set.raw;
    const auto stored = AsGameReadsIt(set);
    EXPECT_EQ(game::EscapedText::Unescape(*stored->lbname), name);
    const auto list = AsGameReadsIt(server_.Call("getranklist.php", {{"page", "0"}, {"limit", "10"}, {"score", ""}}));
    ASSERT_EQ(list->list_username->size(), 1u);
    EXPECT_EQ(game::EscapedText::Unescape(list->list_username->front()), name);
}

TEST_F(ServerHttpTest, BadCheckValuesReplaysAndBadBodiesAreRefused) {
    const std::string id = server_.NewUser();
    ASSERT_EQ(server_.Call("entryrank.php", {{"diu", id}, {"score", "5000"}}).errcd(), 0);
    const std::string before = server_.Admin({"export"}).second;

    std::string body = ServerProcess::SignedBody({{"diu", id}, {"score", "9000"}});
    std::string forged = body;
    forged[forged.size() - 1] = forged.back() == '0' ? '1' : '0';
    const std::string unsigned_ = "diu=" + id + "&score=9000&rand=" + ServerProcess::NewRand();
    const std::string bigScore = ServerProcess::SignedBody({{"diu", id}, {"score", "99999999999"}});
    const std::string huge = "diu=" + id + "&score=9000&pad=" + std::string(17 * 1024, 'x');
    const std::string notUtf8 = ServerProcess::SignedBody({{"diu", id}, {"score", "9000"}}) + "&x=%FF";
    const std::string sqlName =
        ServerProcess::SignedBody({{"diu", id + "'; DROP TABLE players; --"}, {"score", "9000"}});
    struct Case {
        const char* what;
        std::string endpoint, body;
        int status;
    };
    const Case cases[] = {
        {"forged ck", "entryrank.php", forged, 403},
        {"no ck", "entryrank.php", unsigned_, 403},
        {"number past 32 bits", "entryrank.php", bigScore, 400},
        {"body over 16 KB", "entryrank.php", huge, 413},
        {"not UTF-8", "entryrank.php", notUtf8, 400},
        {"SQL in the id", "entryrank.php", sqlName, 400},
        {"not a form", "entryrank.php", "\x01\x02garbage", 400},
        {"broken escape", "entryrank.php", "diu=%G1", 400},
        {"unknown endpoint", "admin.php", ServerProcess::SignedBody({}), 404},
    };
    for (const auto& c : cases) {
        const WireAnswer a = server_.PostRaw(c.endpoint, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.raw;
        EXPECT_GT(a.errcd(), 0) << c.what << ": " << a.raw;
    }
    EXPECT_EQ(server_.PostRaw("entryrank.php", body).errcd(), 0);
    const WireAnswer replay = server_.PostRaw("entryrank.php", body);
    EXPECT_EQ(replay.status, 403);
    EXPECT_GT(replay.errcd(), 0) << "the same rand a second time";
    EXPECT_NE(server_.Admin({"export"}).second, before) << "the one good request changed the score";
    const std::string after = server_.Admin({"export"}).second;
    EXPECT_NE(after.find("\"score\":9000"), std::string::npos) << after;

    const std::string log = server_.Log();
    EXPECT_NE(log.find("POST /ap/golf/api/entryrank.php 413"), std::string::npos) << log;
    for (const std::string& secret : {std::string(ServerProcess::kHead), std::string(ServerProcess::kTail),
                                      std::string("ck="), std::string("rand=")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log shows " << secret;
    }
}

TEST_F(ServerHttpTest, HealthAndStaticFilesWithRevalidation) {
    EXPECT_EQ(server_.Get("/healthz").status, 200);
    const std::string files = server_.dir() / "files";
    std::ofstream(files + "/adorder/6041.txt") << "{\"insteRateGameEnd\":[3]}";
    std::ofstream(files + "/adorder/6041A.txt") << "{\"insteRateGameEnd\":[5]}";
    std::ofstream(files + "/ads/house.json") << "[]";
    std::ofstream(server_.dir() / "outside.txt") << "private";
    std::filesystem::create_symlink(server_.dir() / "outside.txt", files + "/ads/link.txt");

    std::string etag, modified;
    const WireAnswer a = server_.Get("/ap/adorder/6041.txt", {}, &etag, &modified);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.raw, "{\"insteRateGameEnd\":[3]}");
    EXPECT_EQ(server_.Get("/ap/adorder/6041A.txt").raw, "{\"insteRateGameEnd\":[5]}");
    EXPECT_EQ(server_.Get("/ads/house.json").status, 200);
    EXPECT_EQ(server_.Get("/ap/adorder/6041.txt", {{"If-None-Match", etag}}).status, 304);
    EXPECT_EQ(server_.Get("/ap/adorder/6041.txt", {{"If-Modified-Since", modified}}).status, 304);
    for (const char* path : {"/ap/adorder/../../outside.txt", "/ap/adorder/%2e%2e/%2e%2e/outside.txt",
                             "/ap/adorder/..%2f..%2foutside.txt", "/ap/adorder/%2E%2E%2F%2E%2E%2Foutside.txt",
                             "/ads/link.txt", "/ads/..%5c..%5coutside.txt", "/ap/adorder/", "/ads/%00"}) {
        const WireAnswer refused = server_.Get(path);
        EXPECT_EQ(refused.status, 404) << path;
        EXPECT_EQ(refused.raw.find("private"), std::string::npos) << path;
    }
}

TEST_F(ServerHttpTest, RestartKeepsEveryPlayerAndSigtermExitsCleanly) {
    const std::string id = server_.NewUser();
    ASSERT_EQ(server_.Call("entryrank.php", {{"diu", id}, {"score", "77777"}}).errcd(), 0);
    ASSERT_EQ(server_.Call("updatelbname.php", {{"diu", id}, {"lbname", "Kept"}}).errcd(), 0);
    EXPECT_EQ(server_.Stop(), 0);
    EXPECT_NE(server_.Log().find("stopped"), std::string::npos);
    std::string error;
    ASSERT_TRUE(server_.Start({}, &error)) << error;
    const auto list = AsGameReadsIt(server_.Call("getranklist.php", {{"page", "0"}, {"limit", "10"}, {"score", ""}}));
    ASSERT_EQ(list->list_userid->size(), 1u);
    EXPECT_EQ(list->list_userid->front(), std::stoi(id));
    EXPECT_EQ(list->list_score->front(), 77777);
    EXPECT_EQ(list->list_username->front(), "Kept");
    EXPECT_GT(std::stoll(server_.NewUser()), std::stoll(id));
}

// A load loop of score submissions, a kill -9 in the middle of it, a restart: every
// score that was answered with errcd 0 is there.
TEST_F(ServerHttpTest, KillDuringLoadLosesNoAcknowledgedScore) {
    constexpr int kThreads = 4;
    std::vector<std::string> ids;
    for (int i = 0; i < kThreads; ++i) ids.push_back(server_.NewUser());
    std::mutex mutex;
    std::map<std::string, int> acknowledged;
    std::atomic<int> answered{0};
    std::vector<std::thread> load;
    for (int t = 0; t < kThreads; ++t) {
        load.emplace_back([&, t] {
            for (int score = 1000; score < 1000 + 400; ++score) {
                const WireAnswer a = server_.Call("entryrank.php", {{"diu", ids[t]}, {"score", std::to_string(score)}});
                if (a.status == 0) return;  // the server is gone
                if (a.errcd() == 0) {
                    std::lock_guard lock(mutex);
                    acknowledged[ids[t]] = score;
                }
                ++answered;
            }
        });
    }
    while (answered < 300) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.Kill();
    for (auto& th : load) th.join();
    ASSERT_EQ(acknowledged.size(), ids.size());

    std::string error;
    ASSERT_TRUE(server_.Start({}, &error)) << error;
    for (const auto& [id, score] : acknowledged) {
        const WireAnswer again = server_.Call("entryrank.php", {{"diu", id}, {"score", "0"}});
        ASSERT_EQ(again.errcd(), 0);
        EXPECT_GE(again.body.at("score").get<int>(), score) << "player " << id;
    }
}

TEST(ServerStartTest, RefusesToStartWithOneLine) {
    ServerProcess s;
    const std::string secrets = s.dir() / "secrets.json";
    const std::string open = s.dir() / "open.json";
    std::filesystem::copy_file(secrets, open);
    chmod(open.c_str(), 0644);
    std::ofstream(s.dir() / "junk.db") << std::string(4096, 'j');
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {"secrets readable by others",
         {"serve", "--listen", "127.0.0.1:0", "--data-dir", s.dir() / "d", "--secrets", open},
         "chmod 600"},
        {"no secrets file",
         {"serve", "--listen", "127.0.0.1:0", "--data-dir", s.dir() / "d", "--secrets", s.dir() / "none.json"},
         "secrets"},
        {"not a database",
         {"serve", "--listen", "127.0.0.1:0", "--db", s.dir() / "junk.db", "--secrets", secrets},
         "junk.db"},
        {"bad listen address",
         {"serve", "--listen", "localhost", "--data-dir", s.dir() / "d", "--secrets", secrets},
         "--listen"},
#if !KELVARIN_SERVER_POSTGRES
        {"PostgreSQL in a build without it",
         {"serve", "--listen", "127.0.0.1:0", "--db", "postgresql://127.0.0.1/x", "--secrets", secrets},
         "no PostgreSQL support"},
#endif
    };
    for (const auto& c : cases) {
        const auto [rc, err] = s.RunBinary(c.args);
        EXPECT_NE(rc, 0) << c.what;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_EQ(err.find(ServerProcess::kHead), std::string::npos) << c.what;
    }
}

TEST(ServerRateLimitTest, TooManyRequestsFromOneAddressGet429) {
    ServerProcess s;
    std::string error;
    ASSERT_TRUE(s.Start({"--rate-address", "60", "--burst-address", "5"}, &error)) << error;
    int ok = 0, limited = 0;
    for (int i = 0; i < 10; ++i) {
        const WireAnswer a = s.Call("getrank.php", {{"score", "1000"}});
        if (a.errcd() == 0) ++ok;
        if (a.status == 429 && a.errcd() > 0) ++limited;
    }
    EXPECT_EQ(ok, 5);
    EXPECT_EQ(limited, 5);
}

// A self-signed certificate for 127.0.0.1, made with OpenSSL's library so the test
// needs no openssl command.
bool WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        ok = X509_sign(cert, key, EVP_sha256()) > 0;
    }
    FILE* c = ok ? fopen(certPath.c_str(), "w") : nullptr;
    FILE* k = ok ? fopen(keyPath.c_str(), "w") : nullptr;
    ok = c && k && PEM_write_X509(c, cert) && PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    if (c) fclose(c);
    if (k) fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

TEST(ServerTlsTest, AnswersOverHttpsWithTheGivenCertificate) {
    ServerProcess s;
    const std::string cert = s.dir() / "cert.pem", key = s.dir() / "key.pem";
    ASSERT_TRUE(WriteSelfSignedCertificate(cert, key));
    std::string error;
    ASSERT_TRUE(s.Start({"--tls-cert", cert, "--tls-key", key}, &error)) << error;
    EXPECT_NE(s.Log().find("listening on https://"), std::string::npos);
    httplib::SSLClient client("127.0.0.1", s.port());
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    auto r =
        client.Post("/ap/golf/api/checkalive.php", ServerProcess::SignedBody({}), "application/x-www-form-urlencoded");
    ASSERT_TRUE(r) << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "{\"errcd\":0}");
    httplib::Client plain("127.0.0.1", s.port());
    plain.set_read_timeout(3);
    EXPECT_FALSE(plain.Get("/healthz")) << "no plain HTTP on the TLS port";
    EXPECT_EQ(s.Stop(), 0);

    ServerProcess broken;
    std::ofstream(broken.dir() / "bad.pem") << "not a certificate";
    const auto [rc, err] = broken.RunBinary({"serve", "--listen", "127.0.0.1:0", "--data-dir", broken.dir() / "d",
                                             "--secrets", broken.dir() / "secrets.json", "--tls-cert",
                                             broken.dir() / "bad.pem", "--tls-key", broken.dir() / "bad.pem"});
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("TLS"), std::string::npos) << err;
}

}  // namespace
}  // namespace server::test
