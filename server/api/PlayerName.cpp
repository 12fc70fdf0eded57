#include "server/api/PlayerName.h"

#include "engine/core/Utf8.h"

namespace server {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Unicode White_Space, so the full-width space of a Japanese keyboard trims like a blank.
bool IsSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

void AppendUnit(std::string& out, unsigned unit) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::optional<std::string> PlayerName::Clean(std::string_view raw, Refusal* why) {
    auto refuse = [why](Refusal r) -> std::optional<std::string> {
        if (why) *why = r;
        return std::nullopt;
    };
    const std::optional<std::u32string> points = engine::Utf8::Decode(raw);
    if (!points) return refuse(Refusal::InvalidUtf8);
    std::u32string kept;
    for (char32_t c : *points) {
        // Line breaks and tabs inside a name would break the one-line rows; they go like any control.
        if (!IsControl(c)) kept.push_back(c);
    }
    size_t begin = 0;
    size_t end = kept.size();
    while (begin < end && IsSpace(kept[begin])) ++begin;
    while (end > begin && IsSpace(kept[end - 1])) --end;
    if (end - begin > kMaxLength) {
        end = begin + kMaxLength;
        // A cut that lands just after a blank would store a name ending in one.
        while (end > begin && IsSpace(kept[end - 1])) --end;
    }
    std::string out;
    for (size_t i = begin; i < end; ++i) engine::Utf8::Append(out, kept[i]);
    if (why) *why = Refusal::None;
    return out;
}

std::string PlayerName::Escape(std::string_view stored) {
    std::string out;
    const std::optional<std::u32string> points = engine::Utf8::Decode(stored);
    if (!points) return out;
    for (char32_t c : *points) {
        if (c == U'\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x10000) {
            AppendUnit(out, static_cast<unsigned>(c));
        } else {
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

}  // namespace server
