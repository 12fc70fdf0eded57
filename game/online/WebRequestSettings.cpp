#include "game/online/WebRequestSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace game {

namespace {

constexpr const char* kFile = "online.json";

bool PrintableAscii(std::string_view s) {
    for (char c : s) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

}  // namespace

bool WebRequestSettings::Valid(std::string* why) const {
    auto fail = [why](const char* what) {
        if (why) *why = what;
        return false;
    };
    // The check texts and the player's id travel in every form; plain HTTP would show them.
    const std::string_view rest = std::string_view(serverHost).substr(serverHost.starts_with("https://") ? 8 : 0);
    if (!serverHost.starts_with("https://") || rest.empty()) return fail("serverHost must be an https:// address");
    if (rest.find_first_of("/?#") != std::string_view::npos || !PrintableAscii(rest))
        return fail("serverHost must be a host name without a path");
    if (KeyForHashHead.size() != 4 || !PrintableAscii(KeyForHashHead))
        return fail("keyForHashHead must be 4 ASCII characters");
    if (KeyForHashTail.size() != 8 || !PrintableAscii(KeyForHashTail))
        return fail("keyForHashTail must be 8 ASCII characters");
    return true;
}

std::optional<WebRequestSettings> WebRequestSettings::Parse(std::string_view json) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Line("online", kFile, ": not a JSON object");
        return std::nullopt;
    }
    WebRequestSettings s;
    const std::pair<const char*, std::string*> fields[] = {
        {"serverHost", &s.serverHost},
        {"keyForHashHead", &s.KeyForHashHead},
        {"keyForHashTail", &s.KeyForHashTail},
    };
    for (const auto& [key, out] : fields) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) {
            engine::Log::Line("online", kFile, ": \"", key, "\" must be a string");
            return std::nullopt;
        }
        *out = it->get<std::string>();
    }
    std::string why;
    if (!s.Valid(&why)) {
        engine::Log::Line("online", kFile, ": ", why);
        return std::nullopt;
    }
    return s;
}

std::optional<WebRequestSettings> WebRequestSettings::Load(engine::Resources& resources) {
    const auto bytes = resources.LoadBytes(kFile, engine::FileRead::kSettings);
    if (!bytes) {
        engine::Log::Line("online", kFile, " is missing; game server requests are not sent");
        return std::nullopt;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace game
