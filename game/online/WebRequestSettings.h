// Where the game server lives and the two check texts the server shares with
// the game. They are settings a distributor gives in the content folder's
// "online.json", never constants of the code:
//   { "serverHost": "https://host.example",
//     "keyForHashHead": "abcd", "keyForHashTail": "abcdefgh",
//     "configHost": "https://config.example" }
// The remote configuration comes from "configHost", or from the game server's
// host when the file names none. The host can be replaced at launch (the game's
// --server flag or the KELVARIN_SERVER environment variable) to play against a
// self-hosted server; the configuration moves with it unless "configHost" gives
// a host of its own.
// The check texts are never logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

struct WebRequestSettings {
    std::string serverHost;       ///< "https://" (or "http://" on loopback) and the host (and port), no path
    std::string KeyForHashHead;   ///< 4 ASCII characters before the values in the check value
    std::string KeyForHashTail;   ///< 8 ASCII characters after them
    std::string configHost = {};  ///< the configuration host, as serverHost; empty: serverHost's

    /// The host the remote configuration is fetched from: configHost, else serverHost.
    const std::string& ConfigHost() const { return configHost.empty() ? serverHost : configHost; }

    /// True when the host (and configHost, when given) is an https:// one (http:// only for a
    /// loopback address: localhost, 127.x.x.x, [::1]) without a path and both keys are printable
    /// ASCII of the right length; `why` names the first problem.
    bool Valid(std::string* why = nullptr) const;

    /// Reads the settings from JSON text; nullopt (and one log line) when the text is not an
    /// object of the three strings (and, optionally, a "configHost" string) or the values are
    /// not valid.
    static std::optional<WebRequestSettings> Parse(std::string_view json);
    /// Reads "online.json" of the content folder; nullopt (and one log line) when it is missing
    /// or not valid.
    static std::optional<WebRequestSettings> Load(engine::Resources& resources);
    /// As Load, with the host replaced by `serverOverride` when given (a trailing "/" dropped;
    /// a configHost of the file's own stays); nullopt (and one log line) when the result is not
    /// valid.
    static std::optional<WebRequestSettings> Load(engine::Resources& resources,
                                                  const std::optional<std::string>& serverOverride);
    /// True for "localhost", a 127.x.x.x address and "[::1]", with or without a ":port".
    static bool IsLoopbackHost(std::string_view hostAndPort);
};

}  // namespace game
