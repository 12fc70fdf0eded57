/*
 * Turns int arrays into comma-separated text and back. Parse cuts off one piece at a time and
 * passes it to ParseInt, and a single bad piece fails the whole text.
 */
#include "game/player/IntArrayText.h"

#include <charconv>
#include <cstdint>

namespace game {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // Digits must reach the end of the piece, so "12a" fails; so does "+-5", as an unsigned parse
    // takes no minus.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // The negative side reaches one further, so -2147483648 passes and 2147483648 does not.
    const uint64_t limit = negative ? uint64_t{INT32_MAX} + 1 : uint64_t{INT32_MAX};
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<int>(-static_cast<int64_t>(magnitude)) : static_cast<int>(magnitude);
}

}  // namespace

std::string IntArrayText::Join(const std::vector<int>& values) {
    std::string out;
    out.reserve(values.size() * 2);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back(',');
        out += std::to_string(values[i]);
    }
    return out;
}

std::optional<std::vector<int>> IntArrayText::Parse(std::string_view text) {
    std::vector<int> out;
    while (true) {
        const size_t comma = text.find(',');
        // Without a comma, substr takes all that remains. "1," leaves an empty last piece and
        // fails.
        const auto v = ParseInt(text.substr(0, comma));
        if (!v) return std::nullopt;
        out.push_back(*v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return out;
}

}  // namespace game
