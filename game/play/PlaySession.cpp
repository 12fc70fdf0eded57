#include "game/play/PlaySession.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PlaySession::LoadLinks(engine::Resources& resources) {
    const auto bytes = resources.LoadBytes("settings/links.json");
    if (!bytes) {
        engine::Log::Line("PlaySession", "no settings/links.json; the store links stay unset");
        return;
    }
    const auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::Line("PlaySession", "settings/links.json is not a JSON object; the store links stay unset");
        return;
    }
    // Only web addresses: the link goes to the desktop's opener, which would open files and
    // other schemes as well.
    auto read = [&j](const char* key, std::string& out) {
        const auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return;
        const std::string url = it->get<std::string>();
        if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) {
            out = url;
        } else {
            engine::Log::Line("PlaySession", "settings/links.json: ", key, " is not an http(s) address; ignored");
        }
    };
    read("reviewURL", reviewURL);
    read("siblingGameURL", siblingGameURL);
    read("privacyNonPersonalAdsURL", privacyNonPersonalAdsURL);
}

bool PlaySession::Open(const std::string& url) const {
    if (url.empty()) {
        engine::Log::Line("PlaySession", "no link configured");
        return false;
    }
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
    if (PlaySession* s = world.GetSystem<PlaySession>()) return *s;
    PlaySession& s = world.AddSystem<PlaySession>();
    s.LoadLinks(world.resources());
    return s;
}

}  // namespace game
