// The list of the maker's own promotions that the desktop serves in place of the
// ad networks, read from a JSON manifest (the game server's /ads/ folder, a cached
// copy, or the copy shipped in content/ads/). The manifest is outside input: a
// text over the size limit or that is no JSON object with a "creatives" array
// gives no manifest; within one, every bad entry (unknown kind, an image name that
// could leave the folder or is no PNG/JPEG, a link that is not http(s), a video
// without a sane duration, an entry past the count limit) is skipped with one log
// line and never shown.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class HouseAdManifest {
public:
    /// The kinds of creative, one per kind of advert.
    enum class Kind { Banner, Rect, Interstitial, Rewarded, AppOpen };
    /// One promotion.
    struct Creative {
        std::string id;  ///< letters, digits, '-' and '_', at most 64
        Kind kind = Kind::Banner;
        std::string title;    ///< at most kMaxTitleBytes bytes
        std::string image;    ///< a file name in the manifest's folder, .png, .jpg or .jpeg
        std::string link;     ///< http:// or https://, opened only in the system browser; may be empty
        int durationSec = 0;  ///< rewarded and interstitial: seconds the creative runs, 1..kMaxDurationSec
    };

    /// Longest manifest text read, in bytes.
    static constexpr size_t kMaxBytes = 256 * 1024;
    /// Most creatives kept; later entries are skipped.
    static constexpr size_t kMaxCreatives = 64;
    static constexpr size_t kMaxTitleBytes = 200;
    static constexpr size_t kMaxLinkBytes = 2048;
    static constexpr int kMaxDurationSec = 120;

    /// The manifest in `text`, or nullopt when the text as a whole cannot be one (logged once).
    static std::optional<HouseAdManifest> Parse(std::string_view text);
    /// True for a link the system browser may be given: http:// or https://, a host, and no
    /// white space or control character.
    static bool IsSafeLink(std::string_view link);
    /// True for an image name that stays inside the folder and names a PNG or JPEG.
    static bool IsSafeImageName(std::string_view name);

    /// The creatives kept, in manifest order.
    const std::vector<Creative>& creatives() const { return creatives_; }
    /// The creatives of one kind, in manifest order.
    std::vector<const Creative*> OfKind(Kind kind) const;
    /// Entries skipped as bad.
    int skipped() const { return skipped_; }
    /// Drops the creatives `bad` says no to (after logging why), counting them as skipped.
    template <class Pred>
    void SkipIf(Pred bad) {
        std::erase_if(creatives_, [&](const Creative& c) {
            const bool drop = bad(c);
            skipped_ += drop;
            return drop;
        });
    }

private:
    std::vector<Creative> creatives_;
    int skipped_ = 0;
};

}  // namespace sdk
