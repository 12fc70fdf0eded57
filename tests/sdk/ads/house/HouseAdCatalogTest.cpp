// Where the house adverts come from: the server's manifest when usable (and then
// cached), else the cached copy, else the shipped set; entries whose image is
// missing or too large are dropped on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sdk/ads/house/HouseAdCatalog.h"
#include "tests/engine/platform/TempDir.h"

namespace sdk {
namespace {

using Source = HouseAdCatalog::Source;

// Both arguments are pasted into the JSON as they stand, so they must not hold a quote or a
// backslash.
std::string Manifest(const std::string& id, const std::string& image) {
    return R"({"creatives": [{"id": ")" + id + R"(", "kind": "banner", "title": "T", "image": ")" + image + R"("}]})";
}

struct HouseAdCatalogTest : ::testing::Test {
    testutil::TempDir dir;
    // Nothing creates this folder up front, so each test starts without a cached copy. The three
    // paths come before the catalog because members are initialised in the order they are
    // declared, and the catalog takes the last two.
    std::filesystem::path cache = dir.path() / "data" / "house-ads";
    std::filesystem::path content = dir.path() / "content" / "ads";
    HouseAdCatalog catalog{cache, content};

    HouseAdCatalogTest() {
        std::filesystem::create_directories(content);
        Write(content / "shipped.png", "png");
        Write(content / "manifest.json", Manifest("shipped", "shipped.png"));
    }
    static void Write(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the catalog reads it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string FirstId() const {
        return catalog.manifest().creatives().empty() ? "" : catalog.manifest().creatives().front().id;
    }
};

TEST_F(HouseAdCatalogTest, TheServersManifestIsUsedAndCachedThenTheCacheStandsInOffline) {
    // The image has to lie in the cache folder before Load runs, or the entry would be dropped as
    // "ghost" is in the next test.
    Write(cache / "live.png", "png");
    EXPECT_EQ(catalog.Load(Manifest("live", "live.png")), Source::Server);
    EXPECT_EQ(FirstId(), "live");
    EXPECT_EQ(catalog.folder(), cache);

    // A second catalog over the same folders knows nothing of the first one's Load, so its answer
    // shows that the manifest reached the disk.
    HouseAdCatalog offline{cache, content};
    EXPECT_EQ(offline.Load(std::nullopt), Source::Cache);
    EXPECT_EQ(offline.manifest().creatives().front().id, "live");

    EXPECT_EQ(offline.Load(std::string("{broken")), Source::Cache) << "a bad answer keeps the cached one";
}

TEST_F(HouseAdCatalogTest, WithoutServerOrCacheTheShippedSetIsShown) {
    EXPECT_EQ(catalog.Load(std::nullopt), Source::Content);
    EXPECT_EQ(FirstId(), "shipped");
    EXPECT_EQ(catalog.folder(), content);
    // The server names an image it never delivered: nothing of it can be shown, nothing cached.
    EXPECT_EQ(catalog.Load(Manifest("ghost", "ghost.png")), Source::Content);
    EXPECT_FALSE(std::filesystem::exists(cache / "manifest.json"));

    // With no cached and no shipped manifest left, the list must end up empty and not keep
    // "shipped" from the earlier Load.
    std::filesystem::remove(content / "manifest.json");
    EXPECT_EQ(catalog.Load(std::nullopt), Source::None);
    EXPECT_TRUE(catalog.manifest().creatives().empty());
}

TEST_F(HouseAdCatalogTest, EntriesWithMissingOrOversizedImagesAreDropped) {
    Write(cache / "ok.png", "png");
    // One byte over the limit here and exactly the limit below, which pins the limit as inclusive.
    Write(cache / "huge.png", std::string(HouseAdCatalog::kMaxImageBytes + 1, 'x'));
    Write(cache / "edge.jpg", std::string(HouseAdCatalog::kMaxImageBytes, 'x'));
    // A directory named like an image does exist, so a bare existence test would let it through.
    std::filesystem::create_directories(cache / "folder.png");
    const std::string text = R"({"creatives": [
        {"id": "ok", "kind": "banner", "title": "T", "image": "ok.png"},
        {"id": "huge", "kind": "banner", "title": "T", "image": "huge.png"},
        {"id": "gone", "kind": "banner", "title": "T", "image": "gone.png"},
        {"id": "dir", "kind": "banner", "title": "T", "image": "folder.png"},
        {"id": "edge", "kind": "rect", "title": "T", "image": "edge.jpg"}]})";
    ASSERT_EQ(catalog.Load(text), Source::Server);
    ASSERT_EQ(catalog.manifest().creatives().size(), 2u);
    EXPECT_EQ(catalog.manifest().creatives()[0].id, "ok");
    EXPECT_EQ(catalog.manifest().creatives()[1].id, "edge") << "exactly at the limit is fine";
    // Of five entries "ok" and "edge" stay; "huge", "gone" and "dir" make the three, so entries
    // dropped for their image count as skipped too.
    EXPECT_EQ(catalog.manifest().skipped(), 3);
}

}  // namespace
}  // namespace sdk
