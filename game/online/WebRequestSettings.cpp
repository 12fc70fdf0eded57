/*
 * Turns the JSON text of a settings file into a checked settings value, or into nothing plus a log
 * line. Loading reads the bytes and hands them to the parser, which fills a fresh value and runs
 * the validity check on it, so a caller that gets a value holds one that passed. A server address
 * given at launch replaces the file's and goes through the same check again. The functions keep no
 * state between calls.
 */
#include "game/online/WebRequestSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

namespace game {

namespace {

constexpr const char* kFile = "online.json";

// The range leaves out the space (0x20) and DEL (0x7f). Bytes of 0x80 and up fail whether char is
// signed or not: as negative numbers they are below 0x21, else above 0x7e. An empty text passes,
// so callers check the length themselves.
bool PrintableAscii(std::string_view s) {
    for (char c : s) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

// The first problem of `host` as the value of `key`; empty when it is fine.
std::string HostProblem(const std::string& host, const std::string& key) {
    const bool https = host.starts_with("https://");
    const bool http = host.starts_with("http://");
    const std::string_view rest = std::string_view(host).substr(https ? 8 : http ? 7 : 0);
    if ((!https && !http) || rest.empty()) return key + " must be an https:// address";
    if (rest.find_first_of("/?#@") != std::string_view::npos || !PrintableAscii(rest))
        return key + " must be a host name without a path";
    if (http && !WebRequestSettings::IsLoopbackHost(rest))
        return key + " must be https:// unless it is a loopback address";
    return {};
}

}  // namespace

bool WebRequestSettings::Valid(std::string* why) const {
    auto fail = [why](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    // The player's id travels in every form; plain HTTP would show it to the network, so it
    // is allowed only to a server on this very machine.
    if (std::string problem = HostProblem(serverHost, "serverHost"); !problem.empty()) return fail(problem);
    if (!configHost.empty()) {
        if (std::string problem = HostProblem(configHost, "configHost"); !problem.empty()) return fail(problem);
    }
    if (KeyForHashHead.size() != 4 || !PrintableAscii(KeyForHashHead))
        return fail("keyForHashHead must be 4 ASCII characters");
    if (KeyForHashTail.size() != 8 || !PrintableAscii(KeyForHashTail))
        return fail("keyForHashTail must be 8 ASCII characters");
    return true;
}

bool WebRequestSettings::IsLoopbackHost(std::string_view hostAndPort) {
    std::string_view host = hostAndPort;
    // Brackets come first because an IPv6 address holds colons itself, and the port cut below
    // would split it. "[::1]:8080" gives the host "[::1]" and the rest ":8080".
    if (host.starts_with("[")) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view after = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!after.empty() && !after.starts_with(":")) return false;
        return host == "[::1]";
    }
    if (const size_t colon = host.find(':'); colon != std::string_view::npos) host = host.substr(0, colon);
    if (host == "localhost") return true;
    // 127.0.0.0/8 written as four decimal parts.
    if (!host.starts_with("127.")) return false;
    int parts = 0;
    size_t start = 0;
    // With <=, a trailing dot still yields an empty last part: "127.0.0.1." is refused instead of
    // counting as four parts.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view part = host.substr(start, end - start);
        // At most three digits also keeps the value at 999 or less, so the sum cannot overflow.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}

std::optional<WebRequestSettings> WebRequestSettings::Parse(std::string_view json) {
    // The last argument turns exceptions off; malformed text gives a discarded value, which
    // is_object() then refuses.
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
    if (auto it = j.find("configHost"); it != j.end()) {
        if (!it->is_string()) {
            engine::Log::Line("online", kFile, ": \"configHost\" must be a string");
            return std::nullopt;
        }
        // HostProblem refuses a slash after the scheme, so trailing ones are dropped before the
        // check.
        s.configHost = it->get<std::string>();
        while (s.configHost.ends_with('/')) s.configHost.pop_back();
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

std::optional<WebRequestSettings> WebRequestSettings::Load(engine::Resources& resources,
                                                           const std::optional<std::string>& serverOverride) {
    std::optional<WebRequestSettings> s = Load(resources);
    // The override replaces only the host. Both check texts still come from the file, so without a
    // valid file there are no settings.
    if (!s || !serverOverride) return s;
    std::string host = *serverOverride;
    while (host.ends_with('/')) host.pop_back();
    s->serverHost = host;
    std::string why;
    if (!s->Valid(&why)) {
        engine::Log::Line("online", "the game server address given at launch is refused: ", why);
        return std::nullopt;
    }
    engine::Log::Line("online", "game server: ", host);
    return s;
}

}  // namespace game
