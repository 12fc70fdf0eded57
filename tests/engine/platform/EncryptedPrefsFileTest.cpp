/*
 * Exercises saved preferences from memory to disk and back. PlayerPrefs holds typed values,
 * PrefsCodec turns entries into bytes, and EncryptedPrefsFile keeps them encrypted in prefs.dat
 * and prefs.dat.bak, with the key in prefs.key and prefs.key.bak. Most disk tests save and close,
 * alter the folder by hand, then reopen and check what was loaded, set aside or mended. Closing
 * matters: the first opener holds the folder, and a second one is read-only until the first is
 * destroyed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/platform/EncryptedPrefsFile.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsCodec.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty string, the same
// as an empty file.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder must already exist. Overwriting keeps the file's mode, so a test that damages a key
// this way changes its contents and not its permissions.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files whose name starts with `prefix` and carries a set-aside suffix.
std::vector<fs::path> SetAsideFiles(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests for a leading match. The suffix must follow the prefix
        // directly, so asking for prefs.dat does not also count prefs.dat.bak's set-aside files.
        if (name.rfind(prefix + ".damaged-", 0) == 0 || name.rfind(prefix + ".reset-", 0) == 0) out.push_back(e.path());
    }
    return out;
}

// The folder stays held for as long as the returned object lives. In OpenPrefs(dir)->GetInt("a")
// the temporary dies at the end of the statement, which lets the next open write.
std::unique_ptr<PlayerPrefs> OpenPrefs(const fs::path& dir, EncryptedPrefsOptions o = {}) {
    return std::make_unique<PlayerPrefs>(EncryptedPrefsFile::Open(dir, std::move(o)));
}

bool SameBits(const PrefsValue& a, const PrefsValue& b) {
    if (a.index() != b.index()) return false;
    // Index 1 is the float. Its bits are compared because a NaN never equals itself and -0.0
    // equals 0.0, so == would reject a correct NaN and miss a lost sign.
    if (a.index() == 1)
        return std::bit_cast<uint32_t>(std::get<float>(a)) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void ExpectSameEntries(const PrefsEntries& want, const PrefsEntries& got) {
    // Equal sizes plus a match for each wanted key rule out extra entries. A failed assertion
    // leaves only this helper, not the calling test.
    ASSERT_EQ(want.size(), got.size());
    for (const auto& [k, v] : want) {
        auto it = got.find(k);
        ASSERT_NE(it, got.end()) << k;
        EXPECT_TRUE(SameBits(v, it->second)) << k;
    }
}

class EncryptedPrefsFileTest : public ::testing::Test {
protected:
    testutil::TempDir tmp;
    // Initialised from tmp, so it must stay declared after it. The folder itself does not exist
    // yet, which leaves its creation to Open.
    fs::path dir = tmp.path() / "data";

    // Two saves; the store and its backup both hold `second`.
    void SaveTwoStates(const PrefsEntries& first, const PrefsEntries& second) {
        // Destroyed on return, which releases the folder so that the caller can open it for
        // writing. Both maps must hold int32_t values, because std::get throws on another kind.
        auto prefs = OpenPrefs(dir);
        for (const auto& [k, v] : first) prefs->SetInt(k, std::get<int32_t>(v));
        ASSERT_TRUE(prefs->Save());
        // Without this, keys found only in the first state would survive into the second.
        prefs->DeleteAll();
        for (const auto& [k, v] : second) prefs->SetInt(k, std::get<int32_t>(v));
        ASSERT_TRUE(prefs->Save());
    }
};

TEST(PlayerPrefsTest, KindsDefaultsAndDeletionInMemory) {
    PlayerPrefs p;
    p.SetInt("i", 7);
    p.SetFloat("f", 0.5f);
    p.SetString("s", "x");
    EXPECT_EQ(p.GetInt("i"), 7);
    EXPECT_EQ(p.GetFloat("f"), 0.5f);
    EXPECT_EQ(p.GetString("s"), "x");
    // A key of another kind answers the fallback, like a missing one.
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetFloat("i", 2.0f), 2.0f);
    EXPECT_EQ(p.GetString("f", "d"), "d");
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_TRUE(p.HasKey("i"));
    p.DeleteKey("i");
    EXPECT_FALSE(p.HasKey("i"));
    p.SetInt("s", 3);  // a key may change kind
    EXPECT_EQ(p.GetInt("s"), 3);
    // With no file behind it, Save still succeeds and clears the dirty flag.
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(p.dirty());
}

TEST_F(EncryptedPrefsFileTest, EveryValueRoundTripsExactly) {
    // These are values that a text or rounding format tends to lose: the sign of zero, the
    // smallest denormal, a NaN's payload, separators and bytes that are not UTF-8. The string with
    // a NUL is given its length, since a plain literal would end at the NUL.
    const PrefsEntries values = {
        {"int.min", INT32_MIN},
        {"int.max", INT32_MAX},
        {"int.neg", -1},
        {"float.0.7", 0.7f},
        {"float.negzero", -0.0f},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.max", FLT_MAX},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"float.nan.payload", std::bit_cast<float>(0x7fc12345u)},
        {"str.empty", std::string()},
        {"str.japanese", std::string("日本語のテキスト、ボール★10 個")},
        {"str.separators", std::string("a,b\nc\r\n,,\t\"q\"")},
        {"str.nul", std::string("a\0b", 3)},
        {"str.not-utf8", std::string("\xff\xfe\x80")},
        {"str.long", std::string(100000, 'z')},
        {"日本語キー", 5},
        {std::string("key,with\nnewline"), 6},
    };
    {
        auto prefs = OpenPrefs(dir);
        for (const auto& [k, v] : values) {
            // get_if gives null for another kind, so exactly one of the three setters runs for
            // each entry.
            if (auto* i = std::get_if<int32_t>(&v)) prefs->SetInt(k, *i);
            if (auto* f = std::get_if<float>(&v)) prefs->SetFloat(k, *f);
            if (auto* s = std::get_if<std::string>(&v)) prefs->SetString(k, *s);
        }
        ASSERT_TRUE(prefs->Save());
    }
    auto reopened = OpenPrefs(dir);
    ExpectSameEntries(values, reopened->entries());
}

TEST_F(EncryptedPrefsFileTest, FileIsEncryptedAndKeyIsPrivate) {
    {
        auto prefs = OpenPrefs(dir);
        prefs->SetString("name", "plainly-visible-marker");
        ASSERT_TRUE(prefs->Save());
    }
    EXPECT_EQ(ReadBytes(dir / "prefs.dat").find("plainly-visible-marker"), std::string::npos);
    // The names of the entries must be hidden as well, not just their values.
    EXPECT_EQ(ReadBytes(dir / "prefs.dat").find("name"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "prefs.key").c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions: the owner may read and write,
    // nobody else anything.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Saving goes through this temporary file, which must be gone once the save has succeeded.
    EXPECT_FALSE(fs::exists(dir / "prefs.dat.tmp"));
}

TEST_F(EncryptedPrefsFileTest, MissingStoreStartsEmptyWithoutSettingAnythingAside) {
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Nothing);
    EXPECT_TRUE(file->TakeLoaded().empty());
    EXPECT_TRUE(file->problems().empty());
    // The iterator throws on a missing folder, so this also relies on Open having created it.
    EXPECT_TRUE(SetAsideFiles(dir, "prefs.dat").empty());
}

// Each way a store can go bad: the damaged file is renamed aside unchanged, the
// backup's contents come back, and saving works again afterwards.
TEST_F(EncryptedPrefsFileTest, DamagedStoreIsSetAsideAndBackupLoaded) {
    testutil::TempDir otherTmp;
    {
        auto other = OpenPrefs(otherTmp.path());
        other->SetInt("a", 99);
        ASSERT_TRUE(other->Save());
    }
    // A well-formed store written under another folder's key. Nothing in it is corrupt, so it can
    // be refused only because this folder's key does not open it.
    const std::string foreign = ReadBytes(otherTmp.path() / "prefs.dat");
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"truncated to half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"truncated by one byte", [](const std::string& s) { return s.substr(0, s.size() - 1); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"ciphertext byte flipped",
         [](std::string s) {
             s[s.size() / 2] ^= 0x01;
             return s;
         }},
        {"tag byte flipped",
         [](std::string s) {
             s.back() ^= 0x80;
             return s;
         }},
        {"header changed",
         [](std::string s) {
             s[4] = 9;
             return s;
         }},
        {"garbage appended", [](const std::string& s) { return s + "extra"; }},
        {"hand-edited text", [](const std::string&) { return std::string("BBxWLrBY=1\n"); }},
        {"from another install", [&](const std::string&) { return foreign; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key files too, so each case starts with a new key and no set-aside files
        // from the case before.
        fs::remove_all(dir);
        SaveTwoStates({{"a", 1}}, {{"a", 2}});
        const std::string damaged = c.damage(ReadBytes(dir / "prefs.dat"));
        WriteBytes(dir / "prefs.dat", damaged);

        auto prefs = std::make_unique<PlayerPrefs>(EncryptedPrefsFile::Open(dir));
        EXPECT_EQ(prefs->GetInt("a"), 2);  // the newest save, not the one before
        const auto aside = SetAsideFiles(dir, "prefs.dat");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damaged);
        // Loading from the backup does not rewrite the store; prefs.dat reappears with the next
        // save.
        EXPECT_FALSE(fs::exists(dir / "prefs.dat"));

        prefs->SetInt("a", 3);
        ASSERT_TRUE(prefs->Save());
        // Lets go of the folder before the reopening. Origin Store then shows that the save
        // produced a readable prefs.dat and that the 3 did not come from the backup.
        prefs.reset();
        auto file = EncryptedPrefsFile::Open(dir);
        EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Store);
        EXPECT_EQ(std::get<int32_t>(file->TakeLoaded().at("a")), 3);
    }
}

// A store that is a device, a pipe or far too large is damaged like any other: never read
// (a pipe would block the start for good), set aside, and the backup loads.
TEST_F(EncryptedPrefsFileTest, StoreThatIsNoSmallRegularFileIsSetAsideAndBackupLoaded) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"oversize sparse file",
         [](const fs::path& p) {
             WriteBytes(p, "");
             // One byte over the limit is enough to be refused. Growing the file by resizing
             // leaves a hole, so little disk space is used.
             fs::resize_file(p, FileRead::kPrefsStore + 1);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(dir);
        SaveTwoStates({{"a", 1}}, {{"a", 2}});
        // The name must be free first, because neither a symlink nor a pipe can be created over an
        // existing file.
        fs::remove(dir / "prefs.dat");
        make(dir / "prefs.dat");
        auto file = EncryptedPrefsFile::Open(dir);
        EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Backup);
        EXPECT_EQ(std::get<int32_t>(file->TakeLoaded().at("a")), 2) << "the backup holds the newest save";
        // Only names are looked at here; reading a set-aside pipe with ReadBytes would block.
        EXPECT_EQ(SetAsideFiles(dir, "prefs.dat").size(), 1u);
    }
}

TEST_F(EncryptedPrefsFileTest, BothDamagedStartsEmptyAndKeepsBothFiles) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    WriteBytes(dir / "prefs.dat", "x");
    WriteBytes(dir / "prefs.dat.bak", "y");
    {
        auto prefs = OpenPrefs(dir);
        EXPECT_TRUE(prefs->entries().empty());
        prefs->SetInt("fresh", 1);
        ASSERT_TRUE(prefs->Save());
        prefs->SetInt("fresh", 2);
        ASSERT_TRUE(prefs->Save());  // a later save must not overwrite what was set aside
    }
    std::vector<std::string> kept;
    for (const auto& p : SetAsideFiles(dir, "prefs.dat")) kept.push_back(ReadBytes(p));
    for (const auto& p : SetAsideFiles(dir, "prefs.dat.bak")) kept.push_back(ReadBytes(p));
    // Directory order is unspecified, so the contents are sorted before comparing. Finding both x
    // and y shows that neither file was lost or overwritten by the two later saves.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(OpenPrefs(dir)->GetInt("fresh"), 2);
}

TEST_F(EncryptedPrefsFileTest, MissingStoreWithGoodBackupLoadsTheBackup) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    fs::remove(dir / "prefs.dat");
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Backup);
    // The second save put its own contents in the backup as well, so losing the store costs
    // nothing: the value is 2 and not 1.
    EXPECT_EQ(std::get<int32_t>(file->TakeLoaded().at("a")), 2);
}

TEST_F(EncryptedPrefsFileTest, KeyFileWithLooseModeIsTightenedAndStillUsed) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    ASSERT_EQ(::chmod((dir / "prefs.key").c_str(), 0644), 0);
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Store);
    // The loose mode is the single problem reported, and its text quotes the mode that was found.
    // The key's bytes are unchanged, so the store still opens with it.
    ASSERT_EQ(file->problems().size(), 1u);
    EXPECT_NE(file->problems()[0].find("0644"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "prefs.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Each way one copy of the key can go bad while the other stays good: the store opens
// with nothing reported to the player (the title's notice goes by damagedAtOpen), and
// the bad copy is mended from the good one.
TEST_F(EncryptedPrefsFileTest, EitherCopyOfTheKeyMendsTheOther) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    // The last case has the right length, so size alone cannot expose it. Two different keys of 32
    // bytes are then present, and the one that opens the store has to win.
    const std::vector<Case> cases = {
        {"deleted", [](const fs::path& key) { fs::remove(key); }},
        {"truncated", [](const fs::path& key) { WriteBytes(key, ReadBytes(key).substr(0, 16)); }},
        {"emptied", [](const fs::path& key) { WriteBytes(key, ""); }},
        {"garbage of a key's size", [](const fs::path& key) { WriteBytes(key, std::string(32, 'g')); }},
    };
    for (const char* damagedName : {"prefs.key", "prefs.key.bak"}) {
        const char* otherName = std::string(damagedName) == "prefs.key" ? "prefs.key.bak" : "prefs.key";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(damagedName) + " " + c.name);
            fs::remove_all(dir);
            SaveTwoStates({{"a", 1}}, {{"a", 2}});
            // Taken before the damage. Both files hold the same key, so this one copy serves as
            // the reference whichever of them is damaged.
            const std::string goodKey = ReadBytes(dir / "prefs.key");
            c.damage(dir / damagedName);
            {
                auto file = EncryptedPrefsFile::Open(dir);
                EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Store);
                EXPECT_FALSE(file->damagedAtOpen());
                // A lost first key is worth a line for support; a missing copy is a folder from before it.
                if (std::string(damagedName) == "prefs.key") {
                    EXPECT_FALSE(file->problems().empty());
                }
                ExpectSameEntries({{"a", int32_t{2}}}, file->TakeLoaded());
            }
            // A bad key copy must not get the store itself treated as damaged while the other copy
            // can still open it.
            EXPECT_TRUE(SetAsideFiles(dir, "prefs.dat").empty());
            EXPECT_EQ(ReadBytes(dir / damagedName), goodKey);
            struct stat st {};
            ASSERT_EQ(::stat((dir / damagedName).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            // The mended copy alone is enough from now on.
            fs::remove(dir / otherName);
            EXPECT_EQ(OpenPrefs(dir)->GetInt("a"), 2);
        }
    }
}

// With both copies of the key gone nothing can be read: the store and its backup are set
// aside unchanged for inspection and the open says so, which the title shows the player.
TEST_F(EncryptedPrefsFileTest, BothKeysBrokenSetsEverythingAsideAndReportsIt) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    const std::string oldKey = ReadBytes(dir / "prefs.key");
    // Five bytes where a key has 32, and with the second copy removed there is nothing to mend it
    // from.
    WriteBytes(dir / "prefs.key", "short");
    fs::remove(dir / "prefs.key.bak");
    {
        auto file = EncryptedPrefsFile::Open(dir);
        EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Nothing);
        EXPECT_TRUE(file->damagedAtOpen());
        EXPECT_TRUE(file->TakeLoaded().empty());
    }
    EXPECT_EQ(SetAsideFiles(dir, "prefs.key").size(), 1u);
    EXPECT_EQ(SetAsideFiles(dir, "prefs.dat").size(), 1u);
    EXPECT_EQ(SetAsideFiles(dir, "prefs.dat.bak").size(), 1u);
    // The open makes a new random key of full size and writes it to both files, so later saves
    // work. The unusable old key file has been set aside, not overwritten.
    EXPECT_EQ(ReadBytes(dir / "prefs.key").size(), 32u);
    EXPECT_NE(ReadBytes(dir / "prefs.key"), oldKey);
    EXPECT_EQ(ReadBytes(dir / "prefs.key.bak"), ReadBytes(dir / "prefs.key"));
}

// A folder from before the key had a second copy and the backup was written from the new
// contents: one key, a backup one save older. It still loads, falls back to that backup
// when the store is damaged, and gains the key's copy at the open.
TEST_F(EncryptedPrefsFileTest, OldLayoutFolderStillLoads) {
    auto prefs = OpenPrefs(dir);
    prefs->SetInt("a", 1);
    ASSERT_TRUE(prefs->Save());
    // Encrypted with the same key as the later save, so it remains readable when it is put in the
    // backup's place below.
    const std::string older = ReadBytes(dir / "prefs.dat");
    prefs->SetInt("a", 2);
    ASSERT_TRUE(prefs->Save());
    prefs.reset();
    WriteBytes(dir / "prefs.dat.bak", older);
    fs::remove(dir / "prefs.key.bak");

    EXPECT_EQ(OpenPrefs(dir)->GetInt("a"), 2);
    EXPECT_EQ(ReadBytes(dir / "prefs.key.bak"), ReadBytes(dir / "prefs.key"));
    // The open above has just recreated this copy. Removing it again makes the second half start
    // from a single key, now with a damaged store.
    fs::remove(dir / "prefs.key.bak");
    WriteBytes(dir / "prefs.dat", "damaged");
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Backup);
    // The value from the older backup: the 2 existed only in the store that was overwritten.
    EXPECT_EQ(std::get<int32_t>(file->TakeLoaded().at("a")), 1);
}

TEST_F(EncryptedPrefsFileTest, KeyFromSettingsReplacesTheKeyFile) {
    PrefsCipher::Key key{};
    // Gives each position a different byte; with 32 of them the largest is 31 * 7 = 217, which
    // fits without wrapping.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 7);
    EncryptedPrefsOptions fixed;
    fixed.fixedKey = key;
    {
        auto prefs = OpenPrefs(dir, fixed);
        prefs->SetInt("a", 5);
        ASSERT_TRUE(prefs->Save());
    }
    // A key passed in the options is not written to disk, so the same options are needed to read
    // this store again.
    EXPECT_FALSE(fs::exists(dir / "prefs.key"));
    EXPECT_FALSE(fs::exists(dir / "prefs.key.bak"));
    EXPECT_EQ(OpenPrefs(dir, fixed)->GetInt("a"), 5);
    // Without the setting a random key is made, and the store it cannot open is set aside.
    EXPECT_FALSE(OpenPrefs(dir)->HasKey("a"));
    EXPECT_EQ(SetAsideFiles(dir, "prefs.dat").size(), 1u);
}

// A save that cannot be written keeps both files as they were, is reported once
// however often it fails, and the next save after the cause is gone succeeds.
TEST_F(EncryptedPrefsFileTest, FailedSaveKeepsOldFilesReportsOnceAndRetries) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    const std::string store = ReadBytes(dir / "prefs.dat");
    const std::string backup = ReadBytes(dir / "prefs.dat.bak");
    auto prefs = OpenPrefs(dir);
    // A directory under that name blocks the file even when the tests run as root, whom file
    // permissions would not stop.
    fs::create_directory(dir / "prefs.dat.tmp");  // the temporary file cannot be created

    // Logging has to be on for the failure to reach the captured stderr; it is turned off again
    // once the text has been fetched.
    Log::SetEnabled(true);
    ::testing::internal::CaptureStderr();
    prefs->SetInt("a", 3);
    EXPECT_FALSE(prefs->Save());
    prefs->SetInt("a", 4);
    EXPECT_FALSE(prefs->Save());
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);
    size_t reports = 0;
    // Restarting one character after each match counts every occurrence and ends when find returns
    // npos.
    for (size_t at = log.find("saving failed"); at != std::string::npos; at = log.find("saving failed", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
    // The failed save leaves the changes pending, so the later Save writes 4 without another
    // SetInt.
    EXPECT_TRUE(prefs->dirty());
    EXPECT_EQ(ReadBytes(dir / "prefs.dat"), store);
    EXPECT_EQ(ReadBytes(dir / "prefs.dat.bak"), backup);

    fs::remove(dir / "prefs.dat.tmp");
    EXPECT_TRUE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(OpenPrefs(dir)->GetInt("a"), 4);
}

TEST_F(EncryptedPrefsFileTest, FullDiskKeepsOldFilesAndRetries) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    const std::string store = ReadBytes(dir / "prefs.dat");
    auto prefs = OpenPrefs(dir);
    // Well above the 4096-byte limit set below, so the write cannot finish.
    prefs->SetString("big", std::string(64 * 1024, 'b'));

    // A file-size limit makes write() fail part-way, as a full disk does.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process. When it is ignored, write() returns an error that
    // Save can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Lowers just the soft limit; an ordinary process could not raise a lowered hard limit again.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit is restored, because the limit covers the
    // whole process and would also hit a log file written by a failing expectation.
    const bool saved = prefs->Save();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(dir / "prefs.dat"), store);
    // The half-written temporary file must be cleaned up, or it would be left behind with part of
    // the data.
    EXPECT_FALSE(fs::exists(dir / "prefs.dat.tmp"));
    EXPECT_TRUE(prefs->Save());
    prefs.reset();
    EXPECT_EQ(OpenPrefs(dir)->GetString("big").size(), 64u * 1024u);
}

TEST_F(EncryptedPrefsFileTest, SecondOpenOfAFolderIsReadOnlyUntilTheFirstCloses) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    auto first = OpenPrefs(dir);
    {
        auto file = EncryptedPrefsFile::Open(dir);
        EXPECT_TRUE(file->lockedByOther());
        PlayerPrefs second(std::move(file));
        EXPECT_TRUE(second.readOnly());
        EXPECT_EQ(second.GetInt("a"), 2);  // it still reads
        // The change is accepted in memory, but Save refuses it. The final open finds 3 and not
        // 100, so nothing from the second opener reached the disk.
        second.SetInt("a", 100);
        EXPECT_FALSE(second.Save());
    }
    first->SetInt("a", 3);
    EXPECT_TRUE(first->Save());
    first.reset();
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_FALSE(file->readOnly());
    EXPECT_EQ(std::get<int32_t>(file->TakeLoaded().at("a")), 3);
}

TEST_F(EncryptedPrefsFileTest, InspectionChangesNothing) {
    // Inspecting a folder that does not exist must not create it. This object stays alive during
    // the saves below, so an inspection must not hold the folder against a writer either.
    auto empty = EncryptedPrefsFile::OpenForInspection(dir);
    EXPECT_FALSE(fs::exists(dir));

    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    WriteBytes(dir / "prefs.dat", "damaged");
    auto file = EncryptedPrefsFile::OpenForInspection(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Backup);
    EXPECT_FALSE(file->problems().empty());
    // Unlike Open, an inspection reads the backup but leaves the damaged store under its own name.
    EXPECT_EQ(ReadBytes(dir / "prefs.dat"), "damaged");
    EXPECT_TRUE(SetAsideFiles(dir, "prefs.dat").empty());
    EXPECT_FALSE(file->Write({}));
}

TEST_F(EncryptedPrefsFileTest, SetAsideAllMakesTheNextOpenAFirstRun) {
    SaveTwoStates({{"a", 1}}, {{"a", 2}});
    {
        auto file = EncryptedPrefsFile::Open(dir);
        const auto moved = file->SetAsideAll();
        ASSERT_TRUE(moved);
        // The store and its backup. The key files are neither moved nor counted.
        EXPECT_EQ(moved->size(), 2u);
    }
    auto file = EncryptedPrefsFile::Open(dir);
    EXPECT_EQ(file->loadedFrom(), PrefsOrigin::Nothing);
    // The key stays, so what was set aside can still be read.
    fs::rename(SetAsideFiles(dir, "prefs.dat").at(0), tmp.path() / "restored.dat");
    // A separate folder holding just the key and the renamed store is enough to read the old
    // values; neither backup copy is needed.
    fs::create_directory(tmp.path() / "restore");
    fs::copy_file(dir / "prefs.key", tmp.path() / "restore" / "prefs.key");
    fs::rename(tmp.path() / "restored.dat", tmp.path() / "restore" / "prefs.dat");
    file.reset();
    EXPECT_EQ(OpenPrefs(tmp.path() / "restore")->GetInt("a"), 2);
}

TEST(PrefsCodecTest, RejectsEverythingButOneExactEncoding) {
    const std::string good = PrefsCodec::Encode({{"k", 1}, {"s", std::string("v")}});
    ASSERT_TRUE(PrefsCodec::Decode(good));
    std::string dup = PrefsCodec::Encode({{"k", 1}});
    // The first four bytes are the entry count, lowest byte first. Appending everything after them
    // repeats the entry, so count and length agree and the duplicate key is the only thing wrong.
    dup[0] = 2;  // count 2, then the same entry twice
    dup += dup.substr(4);
    std::string badKind = good;
    // Byte 4 is the first one after the count and gives the kind of the first entry; 7 is no known
    // kind.
    badKind[4] = 7;
    std::string hugeCount = good;
    // Sets the highest byte of the count, claiming 0x7f000002 entries where two follow.
    hugeCount[3] = static_cast<char>(0x7f);
    // Decoding must use up the input exactly: one byte too few or too many is refused, and so is
    // an empty string, which lacks even the count.
    for (const std::string& bad :
         {good.substr(0, good.size() - 1), good + "x", dup, badKind, hugeCount, std::string()}) {
        EXPECT_FALSE(PrefsCodec::Decode(bad));
    }
}

}  // namespace
}  // namespace engine
