/*
 * Turns untrusted JSON text into a list of creatives that meet the limits in the header. Parse
 * refuses the text as a whole when its size or outer shape is wrong, then hands each entry to
 * Read, which returns a reason for refusal or an empty string. A refused entry is logged and
 * counted but does not stop the others. The link and image name tests are public, so other code
 * can apply the same rules.
 */
#include "sdk/ads/house/HouseAdManifest.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sdk {

namespace {
constexpr const char* kLog = "house-ads";

// Lower-cases only `s`, so `suffix` must be given in lower case: "A.PNG" ends with ".png", but
// nothing ends with ".PNG".
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
}

std::optional<HouseAdManifest::Kind> KindOf(const std::string& text) {
    using K = HouseAdManifest::Kind;
    if (text == "banner") return K::Banner;
    if (text == "rect") return K::Rect;
    if (text == "interstitial") return K::Interstitial;
    if (text == "rewarded") return K::Rewarded;
    if (text == "appopen") return K::AppOpen;
    return std::nullopt;
}

bool IsSafeId(const std::string& id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// Null for a missing field and for one that is no string. The pointer leads into `entry` and is
// valid only as long as that is.
const std::string* StringField(const nlohmann::json& entry, const char* key) {
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// The reason `entry` cannot be shown, or empty when it can; fills `out`.
std::string Read(const nlohmann::json& entry, HouseAdManifest::Creative& out) {
    using K = HouseAdManifest::Kind;
    // The first failed check ends the read, with `out` perhaps partly filled, so the caller must
    // drop `out` whenever a reason comes back.
    if (!entry.is_object()) return "not an object";
    const std::string* id = StringField(entry, "id");
    if (id == nullptr || !IsSafeId(*id)) return "no usable id";
    out.id = *id;
    const std::string* kind = StringField(entry, "kind");
    const auto k = kind ? KindOf(*kind) : std::nullopt;
    if (!k) return "unknown kind";
    out.kind = *k;
    const std::string* title = StringField(entry, "title");
    if (title == nullptr || title->size() > HouseAdManifest::kMaxTitleBytes) return "no title, or one too long";
    out.title = *title;
    const std::string* image = StringField(entry, "image");
    if (image == nullptr || !HouseAdManifest::IsSafeImageName(*image)) return "image is no PNG or JPEG in the folder";
    out.image = *image;
    // A missing link is fine and leaves the field empty, but a link that is present must pass:
    // "link": "" gets the entry refused.
    if (const auto it = entry.find("link"); it != entry.end()) {
        if (!it->is_string() || !HouseAdManifest::IsSafeLink(it->get<std::string>())) return "link is not http(s)";
        out.link = it->get<std::string>();
    }
    if (out.kind == K::Interstitial || out.kind == K::Rewarded) {
        const auto it = entry.find("duration");
        if (it == entry.end() || !it->is_number_integer()) return "no duration";
        // Read as long long so that the range is checked before narrowing: 4294967297 is refused
        // here, where a 32-bit int could have turned it into 1.
        const auto d = it->get<long long>();
        if (d < 1 || d > HouseAdManifest::kMaxDurationSec) return "duration out of range";
        out.durationSec = static_cast<int>(d);
    }
    return {};
}
}  // namespace

bool HouseAdManifest::IsSafeLink(std::string_view link) {
    if (link.size() > kMaxLinkBytes) return false;
    size_t rest = 0;
    if (link.starts_with("https://")) {
        rest = 8;
    } else if (link.starts_with("http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (rest >= link.size() || link[rest] == '/') return false;  // no host
    return std::none_of(link.begin(), link.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // The cast to unsigned matters: with a signed char, bytes from 0x80 up would be negative
        // and count as control characters.
        return u <= 0x20 || u == 0x7f;
    });
}

bool HouseAdManifest::IsSafeImageName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    // No slash, backslash or colon gets past the character test, so a name cannot lead into
    // another folder; ".." is refused anywhere, even in "a..png".
    if (!plain || name.find("..") != std::string_view::npos) return false;
    return EndsWithNoCase(name, ".png") || EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".jpeg");
}

std::optional<HouseAdManifest> HouseAdManifest::Parse(std::string_view text) {
    if (text.size() > kMaxBytes) {
        engine::Log::Line(kLog, "manifest skipped: ", text.size(), " bytes, over the limit");
        return std::nullopt;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which fails the is_object
    // test below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("creatives") || !doc["creatives"].is_array()) {
        engine::Log::Line(kLog, "manifest skipped: not an object with a creatives list");
        return std::nullopt;
    }
    HouseAdManifest manifest;
    const auto& entries = doc["creatives"];
    for (size_t i = 0; i < entries.size(); ++i) {
        // The limit counts creatives kept, not entries read. With 70 entries and 3 bad ones early
        // on, the 64th is kept at i = 66; at i = 67 the last 3 are added, so skipped_ ends at 6.
        if (manifest.creatives_.size() == kMaxCreatives) {
            engine::Log::Line(kLog, "creatives skipped: ", entries.size() - i, " past the first ", kMaxCreatives);
            manifest.skipped_ += static_cast<int>(entries.size() - i);
            break;
        }
        Creative c;
        const std::string why = Read(entries[i], c);
        if (!why.empty()) {
            engine::Log::Line(kLog, "creative ", i, " skipped: ", why);
            ++manifest.skipped_;
            continue;
        }
        manifest.creatives_.push_back(std::move(c));
    }
    return manifest;
}

// The pointers lead into creatives_, so they must not be used after the manifest is destroyed,
// assigned to or filtered by SkipIf.
std::vector<const HouseAdManifest::Creative*> HouseAdManifest::OfKind(Kind kind) const {
    std::vector<const Creative*> out;
    for (const Creative& c : creatives_)
        if (c.kind == kind) out.push_back(&c);
    return out;
}

}  // namespace sdk
