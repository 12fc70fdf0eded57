// Backslash escapes inside texts the game server sends (leaderboard names arrive
// escaped once more inside their JSON strings). The rules are those of regular
// expression patterns: "\uXXXX", "\xXX", octal "\0".."\777", "\a \b \e \f \n \r \t \v",
// "\cX" for a control character, and a backslash before any other non-word
// character stands for that character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class EscapedText {
public:
    /// `text` with every escape decoded, as UTF-8 ("\u3042" becomes "あ"; a surrogate
    /// pair becomes one character, a lone surrogate U+FFFD). Nullopt when an escape is
    /// malformed: a backslash at the end, too few hex digits, or a letter, digit or "_"
    /// that names no escape.
    static std::optional<std::string> Unescape(std::string_view text);
};

}  // namespace game
