// Which house adverts the desktop can show, and from where: a manifest fetched from
// the game server's /ads/ folder (handed in by whoever fetched it) is kept and
// cached in the data folder; without a usable one the cached copy is read, and
// without that the small set shipped in content/ads/. Each creative's image must
// be a file of at most kMaxImageBytes in the folder its manifest came from; an
// entry whose image is missing or too large is skipped with one log line, like any
// other bad entry.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/house/HouseAdManifest.h"

namespace sdk {

class HouseAdCatalog {
public:
    /// Where the manifest in use came from.
    enum class Source { None, Server, Cache, Content };
    /// Name of the manifest in each folder.
    static constexpr std::string_view kManifestName = "manifest.json";
    /// Largest image file accepted.
    static constexpr size_t kMaxImageBytes = 2u << 20;

    /// `cacheDir`: the data folder's house-advert cache (images fetched from the server are
    /// stored there too); `contentDir`: the shipped content/ads/ folder.
    HouseAdCatalog(std::filesystem::path cacheDir, std::filesystem::path contentDir);

    /// Picks the manifest: `fetched` (the server's text, nullopt when the request failed) when
    /// usable, written to the cache whole or not at all; else the cache's; else the content's.
    /// Returns where the one in use came from (None: no usable manifest, nothing to show).
    Source Load(const std::optional<std::string>& fetched);

    /// The creatives whose images are there, from the manifest in use.
    const HouseAdManifest& manifest() const { return manifest_; }
    /// Where the manifest in use came from.
    Source source() const { return source_; }
    /// The folder of the manifest in use: a creative's image path is this / its image.
    const std::filesystem::path& folder() const { return folder_; }

private:
    /// The manifest of `text` without the entries whose image is missing or too large in
    /// `folder`; nullopt when `text` is no manifest or none of its entries is left.
    static std::optional<HouseAdManifest> Checked(std::string_view text, const std::filesystem::path& folder);

    std::filesystem::path cacheDir_;
    std::filesystem::path contentDir_;
    HouseAdManifest manifest_;
    Source source_ = Source::None;
    std::filesystem::path folder_;
};

}  // namespace sdk
