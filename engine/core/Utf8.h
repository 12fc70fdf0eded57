// Strict UTF-8: what the game server accepts from a form. Overlong forms, surrogates,
// code points past U+10FFFF and cut sequences are all refused, so a name stored
// once can always be escaped and sent back. Append also writes the game's unescaped texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
public:
    /// The code points of `text`; none when it is not well-formed UTF-8.
    static std::optional<std::u32string> Decode(std::string_view text);
    /// Whether `text` is well-formed UTF-8.
    static bool Valid(std::string_view text) { return Decode(text).has_value(); }
    /// Appends the UTF-8 bytes of one code point (a valid scalar value).
    static void Append(std::string& out, char32_t cp);
};

}  // namespace engine
