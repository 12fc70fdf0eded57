// The remote configuration file as a record: one JSON object whose keys are the
// field names below. A key the file leaves out keeps the default (0, no text, no
// list); keys the record does not declare are ignored. A "per-language pair" is a
// list of one element (for every player) or two (Japanese players first, then the
// others); WebConfig picks from it. Several fields are carried for the file's
// sake and read by nobody; they are kept so the record matches what the
// configuration host writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

struct WebConfigData {
    using Texts = std::optional<std::vector<std::string>>;
    using Ints = std::optional<std::vector<int>>;

    std::optional<std::string> appSvURL;  ///< application server link; not read by the game
    Texts shareURL;                       ///< per-language pair: link attached to a screenshot share
    Texts adOrderBanner;                  ///< not read (the banner order is adOrderBanner2)
    Texts adOrderRect;                    ///< not read (the rectangle order is adOrderRect2)
    Texts adOrderInste;                   ///< not read (the interstitial order is adOrderInste2)
    Ints insteRateGameEnd;                ///< per-language pair: plays per game-end interstitial; 0 off
    Ints insteAtStart;                    ///< per-language pair: offered, asked by no screen
    Ints ratioVideoReward;                ///< per-language pair: percent 0..100 for the video offer after a clear
    Texts rewardAdOrder;                  ///< not read (the rewarded order is adOrderReward2)
    Texts myadURLJP;                      ///< not read
    Texts myadURLEN;                      ///< not read
    int attDialog = 0;                    ///< not read
    Ints intervalSecInste;                ///< per-language pair: least seconds between interstitials; 0 never
    int launchAdSleepJudgeMin = 0;        ///< minutes in the background before an app-open ad; 0 off
    int launchAdIntervalMin = 0;          ///< least minutes between app-open ads; 0 off
    Texts adOrderBanner2;                 ///< per-language pair: banner network ids, "6,7", first choice first
    Texts adOrderRect2;                   ///< per-language pair: rectangle network order
    Texts adOrderInste2;                  ///< per-language pair: interstitial network order
    Texts adOrderReward2;                 ///< per-language pair: rewarded network order
    int adBannerReloadSec = 0;            ///< copied into WebConfig's BannerReloadSec and RectReloadSec
    int adRectReloadSec = 0;              ///< not read
};

}  // namespace game
