// Feeds arbitrary bytes to the house adverts' manifest reader and to the simulation
// settings reader. Whatever the manifest keeps must pass the same checks the reader
// promises (a safe image name, an http(s) link or none, a video duration in range),
// and never more creatives than the limit.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdk/ads/house/HouseAdManifest.h"
#include "sdk/ads/house/HouseAdSimulation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using sdk::HouseAdManifest;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto m = HouseAdManifest::Parse(text)) {
        if (m->creatives().size() > HouseAdManifest::kMaxCreatives) std::abort();
        for (const auto& c : m->creatives()) {
            if (!HouseAdManifest::IsSafeImageName(c.image)) std::abort();
            if (!c.link.empty() && !HouseAdManifest::IsSafeLink(c.link)) std::abort();
            const bool video =
                c.kind == HouseAdManifest::Kind::Interstitial || c.kind == HouseAdManifest::Kind::Rewarded;
            if (video && (c.durationSec < 1 || c.durationSec > HouseAdManifest::kMaxDurationSec)) std::abort();
        }
    }
    sdk::HouseAdSimulation sim;
    sim.ApplyFile(text);
    sim.ApplyFlag(text);
    for (auto n : {sdk::HouseAdSimulation::Network::AdMob, sdk::HouseAdSimulation::Network::AppLovin,
                   sdk::HouseAdSimulation::Network::VideoNet}) {
        const double d = sim.Of(n).delaySec;
        if (!(d >= 0 && d <= sdk::HouseAdSimulation::kMaxDelaySec)) std::abort();
    }
    return 0;
}
