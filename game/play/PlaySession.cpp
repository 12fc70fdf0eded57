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
    if (auto it = j.find("reviewURL"); it != j.end() && it->is_string()) reviewURL = it->get<std::string>();
    if (auto it = j.find("siblingGameURL"); it != j.end() && it->is_string()) {
        siblingGameURL = it->get<std::string>();
    }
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
