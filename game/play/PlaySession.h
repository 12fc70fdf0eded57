// What the game scene needs from the run around it: the two store links (settings a
// distributor fills in content/settings/links.json, see LinkSettings), a way to open a
// link (the platform's, which records instead in headless runs), and whether
// a course that cannot be built ends the run (a run started straight in "Game" has no
// title to go back to) together with the message it ended on. One per World; the
// runner adds it before the first scene, and the game scene adds a default one when
// it finds none (tests).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/WorldSystem.h"

namespace engine {
class Resources;
class World;
}  // namespace engine

namespace game {

class PlaySession : public engine::WorldSystem {
public:
    /// Opens a link; false when it could not be handed on.
    using LinkOpener = std::function<bool(const std::string& url)>;

    std::string reviewURL;                 ///< the game's store page (the review button)
    std::string siblingGameURL;            ///< the sibling game's store page
    std::string privacyNonPersonalAdsURL;  ///< the maker's page on non-personalised adverts
    LinkOpener openURL;                    ///< unset: links are logged, not opened
    /// A course that cannot be built ends the run instead of going back to the title.
    bool exitOnCourseError = false;
    /// Set by the game scene when it ended the run on a damaged course.
    std::optional<std::string> fatalMessage;
    /// The course (0..99) the game scene last started, -1 before the first: a restart of the
    /// same course skips the opening look at it.
    int lastPlayedLevel = -1;

    /// Takes the review and sibling-game links of "settings/links.json" (LinkSettings::Load).
    void LoadLinks(engine::Resources& resources);
    /// Opens `url` through openURL; false (and a log line) when there is no opener or it fails.
    bool Open(const std::string& url) const;

    /// The World's session, added with defaults and the links from its content folder when missing.
    static PlaySession& Of(engine::World& world);
};

}  // namespace game
