// Leaderboard names as the server stores and sends them. A name is cleaned once,
// when a player sets it: control characters go, white space at both ends goes,
// and what is left is cut to its first 32 characters (code points, so a Japanese
// name gets as many letters as an English one). A longer name is cut rather than
// refused because the game sends whatever the player typed and shows no refusal:
// a refused rename would leave the player's old name in place without a word. On the way out every name is escaped a
// second time inside its JSON string, because the game decodes backslash escapes
// after the JSON reader has done its own: non-ASCII as "\uXXXX" (UTF-16, so a
// character above U+FFFF becomes a surrogate pair) and a backslash as "\\".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

class PlayerName {
public:
    /// Longest stored name, in code points.
    static constexpr size_t kMaxLength = 32;

    /// Why a name was refused.
    enum class Refusal { None, InvalidUtf8 };

    /// The name to store for `raw` (empty clears the name), at most kMaxLength code
    /// points; none with `why` set when `raw` is not UTF-8.
    static std::optional<std::string> Clean(std::string_view raw, Refusal* why = nullptr);
    /// `stored` (valid UTF-8) with the second layer of escapes the game decodes; pure ASCII.
    static std::string Escape(std::string_view stored);
};

}  // namespace server
