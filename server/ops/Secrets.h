// The two check texts the server shares with every copy of the game, read from a
// JSON file with the same keys as the game's content/online.json
// ({"keyForHashHead": "....", "keyForHashTail": "........"}; other keys are ignored).
// The file must be readable by its owner only: anyone who can read it can sign
// requests. The texts are never logged and never appear in an error message.
#pragma once

#include <optional>
#include <string>

namespace server {

class Secrets {
public:
    std::string keyForHashHead;  ///< 4 printable ASCII characters
    std::string keyForHashTail;  ///< 8 printable ASCII characters

    /// Reads `path`; none with `error` set to one line (with the fix, for a file that group or
    /// others can read: chmod 600) when it is missing, not a regular file, too open, not JSON or
    /// without valid texts.
    static std::optional<Secrets> Load(const std::string& path, std::string& error);
};

}  // namespace server
