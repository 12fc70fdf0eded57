/*
 * Chooses one usable advert manifest from up to three sources and remembers it together with the
 * folder that holds its images. Load tries the fetched text, then the cache folder, then the
 * content folder, and passes each text through Checked, which parses it and drops the creatives
 * whose image file is unfit. The first text with a creative left wins, and manifest_, source_ and
 * folder_ are then set together so that they describe the same choice.
 */
#include "sdk/ads/house/HouseAdCatalog.h"

#include <system_error>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/platform/DurableFile.h"

namespace sdk {

namespace {
constexpr const char* kLog = "house-ads";
}

HouseAdCatalog::HouseAdCatalog(std::filesystem::path cacheDir, std::filesystem::path contentDir)
    : cacheDir_(std::move(cacheDir)), contentDir_(std::move(contentDir)) {}

std::optional<HouseAdManifest> HouseAdCatalog::Checked(std::string_view text, const std::filesystem::path& folder) {
    std::optional<HouseAdManifest> m = HouseAdManifest::Parse(text);
    if (!m) return std::nullopt;
    m->SkipIf([&folder](const HouseAdManifest::Creative& c) {
        std::error_code ec;
        const std::filesystem::path image = folder / c.image;
        if (!std::filesystem::is_regular_file(image, ec)) {
            engine::Log::Line(kLog, "creative ", c.id, " skipped: image ", c.image, " is missing");
            return true;
        }
        const auto size = std::filesystem::file_size(image, ec);
        // An image of exactly kMaxImageBytes (2u << 20 = 2097152 bytes) passes. A failed size
        // query counts as too large, so a file that vanishes after the test above is dropped too.
        if (ec || size > kMaxImageBytes) {
            engine::Log::Line(kLog, "creative ", c.id, " skipped: image ", c.image, " is too large");
            return true;
        }
        return false;
    });
    if (m->creatives().empty()) return std::nullopt;
    return m;
}

HouseAdCatalog::Source HouseAdCatalog::Load(const std::optional<std::string>& fetched) {
    // Reset first, so that a Load that finds nothing leaves no trace of an earlier choice.
    source_ = Source::None;
    manifest_ = HouseAdManifest{};
    folder_.clear();
    if (fetched) {
        // Images are looked up in the cache folder, so they must be stored there before Load is
        // called; otherwise the fallbacks are tried.
        if (auto m = Checked(*fetched, cacheDir_)) {
            std::error_code ec;
            std::filesystem::create_directories(cacheDir_, ec);
            std::string why;
            // A failed write is only logged: the fetched manifest is still used.
            if (!engine::DurableFile::Replace(cacheDir_ / kManifestName, *fetched, why))
                engine::Log::Line(kLog, "manifest not cached: ", why);
            manifest_ = std::move(*m);
            source_ = Source::Server;
            folder_ = cacheDir_;
            return source_;
        }
        engine::Log::Line(kLog, "the server's manifest is not usable; trying the cached one");
    }
    const std::pair<Source, const std::filesystem::path*> fallbacks[] = {{Source::Cache, &cacheDir_},
                                                                         {Source::Content, &contentDir_}};
    for (const auto& [source, folder] : fallbacks) {
        std::string why;
        const auto text = engine::FileRead::Text(*folder / kManifestName, HouseAdManifest::kMaxBytes, why);
        if (!text) {
            engine::Log::Line(kLog, "no manifest: ", why);
            continue;
        }
        if (auto m = Checked(*text, *folder)) {
            manifest_ = std::move(*m);
            source_ = source;
            folder_ = *folder;
            return source_;
        }
    }
    return source_;
}

}  // namespace sdk
