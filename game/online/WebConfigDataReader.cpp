/*
 * Turns the body into a WebConfigData in two gates, first that it parses to a JSON object and then
 * that the chained field reads leave error empty, so a partly filled record never leaves Read.
 */
#include "game/online/WebConfigDataReader.h"

#include <nlohmann/json.hpp>

#include "game/online/JsonFieldReader.h"

namespace game {

std::optional<WebConfigData> WebConfigDataReader::Read(std::string_view body, std::string& error) {
    // With exceptions off, malformed text yields a discarded value, which is no object; broken
    // JSON and a valid array such as [1] therefore both end at the check below.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object()) {
        error = "the configuration file is not a JSON object";
        return std::nullopt;
    }
    WebConfigData d;
    JsonFieldReader(j, error)("appSvURL", d.appSvURL)("shareURL", d.shareURL)("adOrderBanner", d.adOrderBanner)(
        "adOrderRect", d.adOrderRect)("adOrderInste", d.adOrderInste)("insteRateGameEnd", d.insteRateGameEnd)(
        "insteAtStart", d.insteAtStart)("ratioVideoReward", d.ratioVideoReward)("rewardAdOrder", d.rewardAdOrder)(
        "myadURLJP", d.myadURLJP)("myadURLEN", d.myadURLEN)("attDialog", d.attDialog)(
        "intervalSecInste", d.intervalSecInste)("launchAdSleepJudgeMin", d.launchAdSleepJudgeMin)(
        "launchAdIntervalMin", d.launchAdIntervalMin)("adOrderBanner2", d.adOrderBanner2)(
        "adOrderRect2", d.adOrderRect2)("adOrderInste2", d.adOrderInste2)("adOrderReward2", d.adOrderReward2)(
        "adBannerReloadSec", d.adBannerReloadSec)("adRectReloadSec", d.adRectReloadSec);
    if (!error.empty()) return std::nullopt;
    return d;
}

}  // namespace game
