/*
 * Checks two things: which paths StaticFiles serves from a folder and how it answers conditional
 * requests, and which secrets files Secrets::Load accepts. The fixture builds a small tree with
 * ordinary files, a hidden one, and links that stay inside or lead out. Get takes a path and the
 * values of If-None-Match and If-Modified-Since, where an empty string stands for no header. The
 * secrets test does not use the fixture and writes its files in a folder of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServerTestDir.h"
#include "server/http/StaticFiles.h"
#include "server/ops/Secrets.h"

namespace server {
namespace {

namespace fs = std::filesystem;

class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "files/adorder");
        fs::create_directories(dir_ / "files/ads/img");
        std::ofstream(dir_ / "files/adorder/6041.txt") << "{\"insteRateGameEnd\":[3]}";
        std::ofstream(dir_ / "files/adorder/6041A.txt") << "{}";
        std::ofstream(dir_ / "files/ads/img/a.png") << "PNG";
        std::ofstream(dir_ / "files/adorder/.hidden") << "x";
        // Lies beside the served folder, so paths that climb out of it would reach a real file.
        // Their 404 then shows a refusal and not just a missing file.
        std::ofstream(dir_ / "secret.txt") << "outside";
        fs::create_symlink(dir_ / "secret.txt", dir_ / "files/adorder/out.txt");
        fs::create_symlink(dir_ / "files/adorder/6041.txt", dir_ / "files/ads/in.txt");
        // Links to the parent folder, so "ads/up/secret.txt" leaves the tree through a directory
        // and not through its last part.
        fs::create_symlink(dir_.path(), dir_ / "files/ads/up");
    }
    test::ServerTestDir dir_;
};

TEST_F(StaticFilesTest, ServesOnlyRegularFilesInsideTheFolder) {
    StaticFiles files(dir_ / "files");
    const auto ok = files.Get("adorder/6041.txt", "", "");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"insteRateGameEnd\":[3]}");
    EXPECT_EQ(ok.contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(files.Get("adorder/6041A.txt", "", "").status, 200);
    EXPECT_EQ(files.Get("ads/img/a.png", "", "").contentType, "image/png");
    EXPECT_EQ(files.Get("ads/in.txt", "", "").status, 200) << "a link that stays inside is fine";
    // Some of these name an existing file in another spelling, such as "adorder/./6041.txt" and
    // "adorder//6041.txt"; they are refused as well, so a file has one path only.
    for (const char* refused :
         {"adorder/../../secret.txt", "adorder/./6041.txt", "../secret.txt", "adorder//6041.txt", "adorder/", "adorder",
          "ads/img", "adorder/.hidden", "adorder/out.txt", "ads/up/secret.txt", "/etc/passwd",
          "adorder/6041.txt\\..\\x", "adorder/missing.txt", ""}) {
        EXPECT_EQ(files.Get(refused, "", "").status, 404) << refused;
    }
    // An empty root serves nothing, rather than falling back to the working directory.
    EXPECT_EQ(StaticFiles("").Get("adorder/6041.txt", "", "").status, 404);
}

TEST_F(StaticFilesTest, RevalidationAnswers304) {
    StaticFiles files(dir_ / "files");
    const auto first = files.Get("adorder/6041.txt", "", "");
    ASSERT_FALSE(first.etag.empty());
    ASSERT_FALSE(first.lastModified.empty());
    EXPECT_EQ(files.Get("adorder/6041.txt", first.etag, "").status, 304);
    // The header may hold a list, and a tag marked weak with W/ still matches.
    EXPECT_EQ(files.Get("adorder/6041.txt", "\"x\", W/" + first.etag, "").status, 304);
    EXPECT_EQ(files.Get("adorder/6041.txt", "*", "").status, 304);
    EXPECT_EQ(files.Get("adorder/6041.txt", "\"other\"", first.lastModified).status, 200)
        << "If-None-Match wins over If-Modified-Since";
    EXPECT_EQ(files.Get("adorder/6041.txt", "", first.lastModified).status, 304);
    // The file is newer than this date, so it is sent in full. A date that cannot be read is
    // ignored and has the same result.
    EXPECT_EQ(files.Get("adorder/6041.txt", "", "Mon, 01 Jan 2001 00:00:00 GMT").status, 200);
    EXPECT_EQ(files.Get("adorder/6041.txt", "", "garbage").status, 200);

    // The new text also has another length, so the change can be told even when both writes fall
    // within one second.
    std::ofstream(dir_ / "files/adorder/6041.txt") << "{\"insteRateGameEnd\":[4],\"changed\":true}";
    const auto changed = files.Get("adorder/6041.txt", first.etag, "");
    EXPECT_EQ(changed.status, 200);
    EXPECT_NE(changed.etag, first.etag);
}

TEST(SecretsTest, OwnerOnlyFileWithBothTexts) {
    test::ServerTestDir dir;
    // Sets the mode explicitly, as the umask would otherwise decide it.
    auto write = [&](const std::string& name, const std::string& text, mode_t mode) {
        const std::string p = dir / name;
        std::ofstream(p) << text;
        chmod(p.c_str(), mode);
        return p;
    };
    std::string error;
    const auto s = Secrets::Load(
        write("ok.json", R"({"serverHost":"https://x","keyForHashHead":"Ab1!","keyForHashTail":"Zy9?Zy9?"})", 0600),
        error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->keyForHashHead, "Ab1!");
    EXPECT_EQ(s->keyForHashTail, "Zy9?Zy9?");

    // The contents would be accepted, so only the mode can be the reason. The message has to tell
    // the user the remedy.
    const std::string open = write("open.json", R"({"keyForHashHead":"SeCr","keyForHashTail":"SeCrEtTt"})", 0644);
    EXPECT_FALSE(Secrets::Load(open, error));
    EXPECT_NE(error.find("chmod 600"), std::string::npos) << error;

    // In turn: a head of three characters, a tail with a space, no tail, an array, and plain text.
    // All but the array contain "SeC", so a message that quoted the file would be caught below.
    for (const char* bad : {R"({"keyForHashHead":"SeC","keyForHashTail":"SeCrEtTt"})",
                            R"({"keyForHashHead":"SeCr","keyForHashTail":"SeCr EtT"})", R"({"keyForHashHead":"SeCr"})",
                            "[]", "SeCrSeCrEtTt"}) {
        EXPECT_FALSE(Secrets::Load(write("bad.json", bad, 0600), error)) << bad;
        EXPECT_EQ(error.find("SeC"), std::string::npos) << "a secret in the message: " << error;
    }
    EXPECT_FALSE(Secrets::Load(dir / "missing.json", error));
}

}  // namespace
}  // namespace server
