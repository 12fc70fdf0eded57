/*
 * Loads a JSON settings file into link strings, each checked on its own, so one bad entry leaves
 * the others usable, while an unreadable file leaves them all empty.
 */
#include "game/shell/LinkSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/platform/Platform.h"

namespace game {

namespace {
constexpr const char* kLog = "LinkSettings";
constexpr const char* kFile = "settings/links.json";
}  // namespace

LinkSettings LinkSettings::Load(engine::Resources& resources) {
    LinkSettings links;
    const auto bytes = resources.LoadBytes(kFile, engine::FileRead::kSettings);
    if (!bytes) {
        engine::Log::Line(kLog, "no ", kFile, "; the links stay unset");
        return links;
    }
    // The final false turns parse exceptions off: malformed text gives a discarded value, which is
    // not an object, so the check below catches it together with valid JSON such as an array.
    const auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!j.is_object()) {
        engine::Log::Line(kLog, kFile, " is not a JSON object; the links stay unset");
        return links;
    }
    // Only web addresses: the desktop's opener would open files and other schemes as well.
    auto read = [&j](const char* key, std::string& out) {
        const auto it = j.find(key);
        // A missing key or non-string value keeps the field empty without logging.
        if (it == j.end() || !it->is_string()) return;
        const std::string url = it->get<std::string>();
        if (engine::IsWebLink(url)) {
            out = url;
        } else {
            engine::Log::Line(kLog, kFile, ": ", key, " is not an http(s) address; ignored");
        }
    };
    read("reviewURL", links.reviewURL);
    read("siblingGameURL", links.siblingGameURL);
    read("privacyURL", links.privacyURL);
    return links;
}

}  // namespace game
