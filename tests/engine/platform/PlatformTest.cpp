/*
 * Checks the parsers for screen size, safe area and language, then what a Platform built from
 * filled-in PlatformOptions reports. The link tests replace the real desktop first, with
 * SetLinkOpener or RecordDesktopCalls, and call OpenURL afterwards, so no browser starts. Both
 * look at the return value and at what was passed on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Platform.h"

namespace engine {
namespace {

TEST(PlatformTest, ParsesScreenAndSafeArea) {
    EXPECT_EQ(ParseScreenSize("540x960"), std::make_pair(540, 960));
    // A missing side, a zero or negative size, trailing text or an inner blank must give no result
    // at all, not a partly read one.
    for (const char* bad : {"", "540", "540x", "x960", "0x960", "-5x9", "540x960x1", "5a0x960", "540 x960"}) {
        EXPECT_FALSE(ParseScreenSize(bad)) << bad;
    }
    EXPECT_EQ(ParseSafeArea("0,44,0,34"), (std::array<int, 4>{0, 44, 0, 34}));
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "1,-2,3,4", "a,b,c,d"}) {
        EXPECT_FALSE(ParseSafeArea(bad)) << bad;
    }

    PlatformOptions o;
    // The order is left, top, right, bottom. On the default 540x960 screen the width loses 10 + 20
    // and the height 44 + 34.
    o.safeArea = std::array<int, 4>{10, 44, 20, 34};
    Platform p(o);
    const Rect r = p.safeArea();  // origin bottom-left: the bottom inset is the y offset
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 34);
    EXPECT_EQ(r.width, 540 - 30);
    EXPECT_EQ(r.height, 960 - 78);
}

TEST(PlatformTest, LanguageFromFlagOrEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lang;
        SystemLanguage expected;
    } cases[] = {
        {"", "ja_JP.UTF-8", SystemLanguage::Japanese},
        {"en_US.UTF-8", "ja_JP.UTF-8", SystemLanguage::English},  // LC_ALL wins
        {"", "C.UTF-8", SystemLanguage::English},
        {"", "de_DE.UTF-8", SystemLanguage::Other},
    };
    for (const auto& c : cases) {
        // An empty LC_ALL must count as unset, so that LANG decides. LC_MESSAGES is removed
        // because a value inherited from the shell could change the outcome.
        setenv("LC_ALL", c.lcAll, 1);
        unsetenv("LC_MESSAGES");
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(LanguageFromEnvironment(), c.expected) << c.lcAll << " / " << c.lang;
    }
    PlatformOptions o;
    o.lang = "ja";
    EXPECT_EQ(Platform(o).systemLanguage(), SystemLanguage::Japanese);
}

TEST(PlatformTest, DataDirOverridesBothFoldersAndNetworkCanBeForced) {
    PlatformOptions o;
    o.dataDir = "/tmp/kelvarin-test-data";
    o.network = 0;
    Platform p(o);
    EXPECT_EQ(p.persistentDataPath(), "/tmp/kelvarin-test-data");
    EXPECT_EQ(p.temporaryCachePath(), "/tmp/kelvarin-test-data/cache");
    EXPECT_EQ(p.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(p.deviceModel().empty());
}

TEST(PlatformTest, OnlyWebLinksAreOpened) {
    Platform p;
    std::vector<std::string> opened;
    // This opener accepts whatever it is given, so a false from OpenURL below must come from the
    // check made before the opener is called.
    p.SetLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(p.OpenURL("https://example.com/privacy?a=1&b=2"));
    EXPECT_FALSE(p.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(p.OpenURL("--help"));
    EXPECT_FALSE(p.OpenURL("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/privacy?a=1&b=2"});
}

// Tests and headless runs hand nothing to the desktop: links, folders and clipboard texts
// are recorded in order, and the http(s) rule still holds.
TEST(PlatformTest, RecordedDesktopCallsKeepTheirOrderAndTheRules) {
    Platform p;
    p.RecordDesktopCalls();
    const std::filesystem::path here = std::filesystem::temp_directory_path();
    EXPECT_TRUE(p.OpenURL("http://example.com/a"));
    EXPECT_FALSE(p.OpenURL("ftp://example.com/a"));
    EXPECT_TRUE(p.OpenFolder(here));
    EXPECT_FALSE(p.OpenFolder(here / "kelvarin-no-such-folder"));
    EXPECT_TRUE(p.SetClipboardText("one"));
    EXPECT_TRUE(p.SetClipboardText("two"));
    // An opened folder goes into the same list as the links, as its file URL; the two refused
    // calls leave no entry.
    EXPECT_EQ(p.recordedLinks(), (std::vector<std::string>{"http://example.com/a", FileUrl(here)}));
    EXPECT_EQ(p.recordedClipboard(), (std::vector<std::string>{"one", "two"}));
}

TEST(PlatformTest, FileUrlsEscapeEveryByteThatIsNotPlain) {
    // Escaping works on UTF-8 bytes: the first character of the last name is E5 86 99 and becomes
    // %E5%86%99, while slashes stay.
    EXPECT_EQ(FileUrl("/home/a b/Bilder%/写真"), "file:///home/a%20b/Bilder%25/%E5%86%99%E7%9C%9F");
    EXPECT_EQ(FileUrl("/tmp/x/../y"), "file:///tmp/y");
}

}  // namespace
}  // namespace engine
