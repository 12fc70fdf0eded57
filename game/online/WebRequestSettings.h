// Where the game server lives and the two check texts the server shares with
// the game. They are settings a distributor gives in the content folder's
// "online.json", never constants of the code:
//   { "serverHost": "https://host.example",
//     "keyForHashHead": "abcd", "keyForHashTail": "abcdefgh" }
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
    std::string serverHost;      ///< "https://" and the game server's host (and port), no path
    std::string KeyForHashHead;  ///< 4 ASCII characters before the values in the check value
    std::string KeyForHashTail;  ///< 8 ASCII characters after them

    /// True when the host is an https:// one without a path and both keys are printable ASCII
    /// of the right length; `why` names the first problem.
    bool Valid(std::string* why = nullptr) const;

    /// Reads the settings from JSON text; nullopt (and one log line) when the text is not an
    /// object of three strings or the values are not valid.
    static std::optional<WebRequestSettings> Parse(std::string_view json);
    /// Reads "online.json" of the content folder; nullopt (and one log line) when it is missing
    /// or not valid.
    static std::optional<WebRequestSettings> Load(engine::Resources& resources);
};

}  // namespace game
