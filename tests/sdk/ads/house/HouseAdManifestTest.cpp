// The house adverts' manifest is outside input: what a good entry becomes, which
// bad entries are skipped (and that the good ones around them survive), and which
// texts give no manifest at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/ads/house/HouseAdManifest.h"

namespace sdk {
namespace {

using Kind = HouseAdManifest::Kind;

// A manifest whose second entry is `entry`, between two good ones.
std::string Around(const std::string& entry) {
    // The entry goes in raw, so it may be any JSON value, even a bare string. It must be valid
    // JSON by itself, because a syntax error would spoil the whole text and not just the one
    // entry.
    return R"({"creatives": [{"id": "a", "kind": "banner", "title": "A", "image": "a.png"},)" + entry +
           R"(, {"id": "z", "kind": "rect", "title": "Z", "image": "z.jpg"}]})";
}

TEST(HouseAdManifestTest, ReadsEveryKindOfCreative) {
    // The entries also show what may be left out: a link is optional, and banner, rect and appopen
    // need no duration. The extension is matched without regard to case, as r1.JPG shows.
    const auto m = HouseAdManifest::Parse(R"({"creatives": [
        {"id": "spring-sale", "kind": "banner", "title": "Spring", "image": "spring.png", "link": "https://kelvarin.example/sale"},
        {"id": "r1", "kind": "rect", "title": "R", "image": "r1.JPG"},
        {"id": "i1", "kind": "interstitial", "title": "I", "image": "i1.jpeg", "duration": 5, "link": "http://kelvarin.example"},
        {"id": "v_1", "kind": "rewarded", "title": "V", "image": "v.png", "duration": 15},
        {"id": "o1", "kind": "appopen", "title": "O", "image": "o.png"}]})");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->skipped(), 0);
    ASSERT_EQ(m->creatives().size(), 5u);
    const auto& banner = m->creatives()[0];
    EXPECT_EQ(banner.id, "spring-sale");
    EXPECT_EQ(banner.kind, Kind::Banner);
    EXPECT_EQ(banner.title, "Spring");
    EXPECT_EQ(banner.image, "spring.png");
    EXPECT_EQ(banner.link, "https://kelvarin.example/sale");
    EXPECT_EQ(m->creatives()[3].durationSec, 15);
    // The size is asserted first because the next line indexes the result.
    ASSERT_EQ(m->OfKind(Kind::Interstitial).size(), 1u);
    EXPECT_EQ(m->OfKind(Kind::Interstitial)[0]->durationSec, 5);
    EXPECT_EQ(m->OfKind(Kind::AppOpen)[0]->id, "o1");
}

TEST(HouseAdManifestTest, BadEntriesAreSkippedAndTheGoodOnesKept) {
    // Apart from the bare string, each entry is a good one with a single defect, the one its name
    // tells, so nothing else can be the cause when it is skipped. Keep it so when adding a case:
    // an entry with two defects would still pass if one of the two checks were lost.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"not an object", R"("banner")"},
        {"no id", R"({"kind": "banner", "title": "T", "image": "t.png"})"},
        {"id with a slash", R"({"id": "a/b", "kind": "banner", "title": "T", "image": "t.png"})"},
        {"unknown kind", R"({"id": "b", "kind": "popup", "title": "T", "image": "t.png"})"},
        {"no title", R"({"id": "b", "kind": "banner", "image": "t.png"})"},
        {"title too long",
         R"({"id": "b", "kind": "banner", "title": ")" + std::string(201, 'x') + R"(", "image": "t.png"})"},
        {"image leaves the folder", R"({"id": "b", "kind": "banner", "title": "T", "image": "../secret.png"})"},
        {"image in a subfolder", R"({"id": "b", "kind": "banner", "title": "T", "image": "x/t.png"})"},
        {"image is no picture", R"({"id": "b", "kind": "banner", "title": "T", "image": "run.sh"})"},
        {"image hidden file", R"({"id": "b", "kind": "banner", "title": "T", "image": ".png"})"},
        {"javascript link",
         R"({"id": "b", "kind": "banner", "title": "T", "image": "t.png", "link": "javascript:alert"})"},
        {"file link", R"({"id": "b", "kind": "banner", "title": "T", "image": "t.png", "link": "file:///etc/passwd"})"},
        {"link with a space",
         R"({"id": "b", "kind": "banner", "title": "T", "image": "t.png", "link": "https://a.example/ x"})"},
        {"link without a host",
         R"({"id": "b", "kind": "banner", "title": "T", "image": "t.png", "link": "https:///x"})"},
        {"link not text", R"({"id": "b", "kind": "banner", "title": "T", "image": "t.png", "link": 7})"},
        {"video without duration", R"({"id": "b", "kind": "rewarded", "title": "T", "image": "t.png"})"},
        {"video of zero seconds", R"({"id": "b", "kind": "rewarded", "title": "T", "image": "t.png", "duration": 0})"},
        {"video too long", R"({"id": "b", "kind": "interstitial", "title": "T", "image": "t.png", "duration": 121})"},
        {"fractional duration", R"({"id": "b", "kind": "rewarded", "title": "T", "image": "t.png", "duration": 2.5})"},
    };
    for (const auto& [name, entry] : bad) {
        const auto m = HouseAdManifest::Parse(Around(entry));
        // A bad entry must not cost the whole manifest, so a result is required before anything is
        // read from it.
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->skipped(), 1) << name;
        ASSERT_EQ(m->creatives().size(), 2u) << name;
        EXPECT_EQ(m->creatives()[0].id, "a") << name;
        // "z" stands after the bad entry, so finding it shows that reading went on past the defect
        // and kept the order.
        EXPECT_EQ(m->creatives()[1].id, "z") << name;
    }
}

TEST(HouseAdManifestTest, TextsThatAreNoManifestGiveNone) {
    // In turn: nothing at all, no JSON, an array at the top, "creatives" as an object, "creatives"
    // missing, and a text cut off in the middle. These spoil the manifest as a whole, so there is
    // no result, unlike a bad entry, which is just counted.
    for (const std::string& text :
         {std::string(""), std::string("not json"), std::string("[]"), std::string(R"({"creatives": {}})"),
          std::string(R"({"other": []})"), std::string(R"({"creatives": [)")}) {
        EXPECT_FALSE(HouseAdManifest::Parse(text)) << text;
    }
    // The padding alone is kMaxBytes long, so the text with its JSON around it is over the limit.
    // It is otherwise well formed and has its "creatives" array, which leaves the size as the
    // reason to refuse it.
    const std::string huge = R"({"creatives": [], "pad": ")" + std::string(HouseAdManifest::kMaxBytes, 'x') + "\"}";
    EXPECT_FALSE(HouseAdManifest::Parse(huge)) << "over the size limit";
}

TEST(HouseAdManifestTest, KeepsAtMostTheCountLimit) {
    std::string text = R"({"creatives": [)";
    // Three more entries than are kept, with ids counting up from c0, so that the last id kept
    // tells which end was cut. They may all name the same image, since Parse looks at the text and
    // not at files.
    for (size_t i = 0; i < HouseAdManifest::kMaxCreatives + 3; ++i) {
        if (i) text += ",";
        text += R"({"id": "c)";
        text += std::to_string(i);
        text += R"(", "kind": "banner", "title": "T", "image": "t.png"})";
    }
    text += "]}";
    const auto m = HouseAdManifest::Parse(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->creatives().size(), HouseAdManifest::kMaxCreatives);
    // The surplus is counted as skipped and does not make the manifest fail.
    EXPECT_EQ(m->skipped(), 3);
    // The first entries win. With a limit of 10, say, c0 to c12 would be written, c9 would be the
    // last one kept, and c10 to c12 would be the three skipped.
    EXPECT_EQ(m->creatives().back().id, std::string("c").append(std::to_string(HouseAdManifest::kMaxCreatives - 1)));
}

}  // namespace
}  // namespace sdk
