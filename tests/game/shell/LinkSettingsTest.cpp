// The link settings: the shipped file's three placeholders, a distributor's file in
// which only http(s) addresses count, and the application manager's link opening.
#include <gtest/gtest.h>

#include <fstream>

#include "AppFixture.h"
#include "engine/core/FileRead.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/shell/LinkSettings.h"
#include "tests/engine/platform/TempDir.h"

namespace game {
namespace {

TEST(LinkSettings, TheShippedFileHoldsAWebAddressForEveryLink) {
    engine::World world;
    engine::Resources& resources = world.resources();
    resources.SetRoot(KELVARIN_SOURCE_CONTENT_DIR);
    const LinkSettings links = LinkSettings::Load(resources);
    for (const std::string* url : {&links.reviewURL, &links.siblingGameURL, &links.privacyURL}) {
        EXPECT_TRUE(engine::IsWebLink(*url)) << "'" << *url << "'";
    }
}

TEST(LinkSettings, OnlyHttpAddressesAreTakenAndABrokenFileLeavesEveryLinkUnset) {
    testutil::TempDir dir;
    std::filesystem::create_directories(dir.path() / "settings");
    engine::World world;
    engine::Resources& resources = world.resources();
    resources.SetRoot(dir.path());
    std::ofstream(dir.path() / "settings" / "links.json")
        << R"({"reviewURL": "https://store.example/k", "siblingGameURL": "file:///etc/passwd",
              "privacyURL": 7})";
    LinkSettings links = LinkSettings::Load(resources);
    EXPECT_EQ(links.reviewURL, "https://store.example/k");
    EXPECT_EQ(links.siblingGameURL, "");
    EXPECT_EQ(links.privacyURL, "");

    std::ofstream(dir.path() / "settings" / "links.json") << "{ not json";
    links = LinkSettings::Load(resources);
    EXPECT_EQ(links.reviewURL, "");
}

// A settings file that is a device or far too large leaves the links unset, unread.
TEST(LinkSettings, ADeviceOrOversizeFileLeavesEveryLinkUnset) {
    testutil::TempDir dir;
    const auto file = dir.path() / "settings" / "links.json";
    std::filesystem::create_directories(file.parent_path());
    engine::World world;
    world.resources().SetRoot(dir.path());
    std::filesystem::create_symlink("/dev/zero", file);
    EXPECT_EQ(LinkSettings::Load(world.resources()).reviewURL, "");
    std::filesystem::remove(file);
    std::ofstream(file) << R"({"reviewURL": "https://store.example/k"})";
    EXPECT_EQ(LinkSettings::Load(world.resources()).reviewURL, "https://store.example/k");
    // Valid JSON padded past the cap with spaces: refused by size, not by its syntax.
    std::ofstream(file) << R"({"reviewURL": "https://store.example/k"})"
                        << std::string(engine::FileRead::kSettings, ' ');
    EXPECT_EQ(LinkSettings::Load(world.resources()).reviewURL, "");
}

using LinkOpening = AppFixture;

// Every link of the game goes through the platform's one call, which a headless run
// records; an address that is not http(s) is refused before it gets there.
TEST_F(LinkOpening, OnlyWebLinksReachThePlatformAndNothingOpensWithoutOne) {
    app.links.privacyURL = "https://example.com/privacy";
    EXPECT_FALSE(app.OpenURL(app.links.privacyURL)) << "no platform yet";
    engine::Platform platform;
    platform.RecordDesktopCalls();
    app.SetPlatform(&platform);
    EXPECT_TRUE(app.OpenURL(app.links.privacyURL));
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "-x", ""})
        EXPECT_FALSE(app.OpenURL(bad)) << bad;
    EXPECT_EQ(platform.recordedLinks(), std::vector<std::string>{"https://example.com/privacy"});
}

}  // namespace
}  // namespace game
