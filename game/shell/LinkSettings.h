// The web addresses the game links to: its store page (review), the sibling game
// KelvarinPlus and the privacy page on non-personalised ads. They are settings a
// distributor fills in content/settings/links.json; the shipped file holds
// placeholders. Only http(s) addresses are taken; anything else stays unset.
#pragma once

#include <string>

namespace engine {
class Resources;
}

namespace game {

struct LinkSettings {
    std::string reviewURL;       ///< the game's store page (the review buttons)
    std::string siblingGameURL;  ///< KelvarinPlus's store page
    std::string privacyURL;      ///< the privacy page on non-personalised ads

    /// Reads "settings/links.json" under the content folder. A missing or malformed file, a key
    /// that is absent or not an http(s) string: that link stays empty, with a log line.
    static LinkSettings Load(engine::Resources& resources);
};

}  // namespace game
