/*
 * Holds the links and the opener for a World, and creates the session on first request.
 */
#include "game/play/PlaySession.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/LinkSettings.h"

namespace game {

void PlaySession::LoadLinks(engine::Resources& resources) {
    const LinkSettings links = LinkSettings::Load(resources);
    reviewURL = links.reviewURL;
    siblingGameURL = links.siblingGameURL;
    privacyNonPersonalAdsURL = links.privacyURL;
}

bool PlaySession::Open(const std::string& url) const {
    if (url.empty()) {
        engine::Log::Line("PlaySession", "no link configured");
        return false;
    }
    // Calling an empty std::function would throw, so a missing opener is caught here.
    if (!openURL) {
        engine::Log::Line("PlaySession", "no link opener; not opening ", url);
        return false;
    }
    if (!openURL(url)) {
        engine::Log::Line("PlaySession", "could not open ", url);
        return false;
    }
    return true;
}

PlaySession& PlaySession::Of(engine::World& world) {
    // A session that is already there is returned as it stands; links are loaded here only for one
    // created by this call.
    if (PlaySession* s = world.GetSystem<PlaySession>()) return *s;
    PlaySession& s = world.AddSystem<PlaySession>();
    s.LoadLinks(world.resources());
    return s;
}

}  // namespace game
