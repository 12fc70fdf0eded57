/*
 * Decodes backslash escapes in one left-to-right pass. Plain bytes are copied, while an escape
 * becomes a UTF-16 code unit first, because a character beyond U+FFFF arrives as two escapes. The
 * first half of such a pair waits in the scanner until the next unit completes it; anything else
 * that follows, or the end of the text, turns it into U+FFFD. A malformed escape discards the
 * whole result, including text already decoded.
 */
#include "game/player/EscapedText.h"

#include <cstdint>

#include "engine/core/Utf8.h"

namespace game {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    std::optional<std::string> Run() {
        std::string out;
        out.reserve(s_.size());
        while (i_ < s_.size()) {
            if (s_[i_] != '\\') {
                Flush(out);
                out.push_back(s_[i_++]);
                continue;
            }
            ++i_;
            auto unit = Escape();
            if (!unit) return std::nullopt;
            Emit(out, *unit);
        }
        Flush(out);
        return out;
    }

private:
    // One escape after its backslash, as a UTF-16 code unit (surrogates are paired in Emit).
    std::optional<uint32_t> Escape() {
        if (i_ >= s_.size()) return std::nullopt;
        const char c = s_[i_++];
        if (c >= '0' && c <= '7') {
            uint32_t v = static_cast<uint32_t>(c - '0');
            // Takes at most three octal digits and keeps the low eight bits: "\101" gives 65,
            // "\777" gives 511 and so 255.
            for (int n = 1; n < 3 && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '7'; ++n) {
                v = v * 8 + static_cast<uint32_t>(s_[i_++] - '0');
            }
            return v & 0xFF;
        }
        switch (c) {
            case 'x':
                return Hex(2);
            case 'u':
                return Hex(4);
            case 'a':
                return 0x07;
            case 'b':
                return 0x08;
            case 'e':
                return 0x1B;
            case 'f':
                return 0x0C;
            case 'n':
                return 0x0A;
            case 'r':
                return 0x0D;
            case 't':
                return 0x09;
            case 'v':
                return 0x0B;
            case 'c': {
                if (i_ >= s_.size()) return std::nullopt;
                char x = s_[i_++];
                if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
                // From '@' to '_' the subtraction yields 0..31: "\cA" and "\ca" give 1, "\c["
                // gives 27.
                if (x < '@' || x > '_') return std::nullopt;
                return static_cast<uint32_t>(x - '@');
            }
            default:
                if (IsWordChar(c)) return std::nullopt;
                // Any other byte stands for itself; a multi-byte character keeps its
                // continuation bytes, which the main loop copies as they come.
                return static_cast<uint32_t>(static_cast<unsigned char>(c)) | kRawByte;
        }
    }

    std::optional<uint32_t> Hex(int digits) {
        // The position never passes the end, so this difference cannot wrap, and the loop below
        // needs no bounds test.
        if (s_.size() - i_ < static_cast<size_t>(digits)) return std::nullopt;
        uint32_t v = 0;
        for (int n = 0; n < digits; ++n) {
            const int h = HexValue(s_[i_++]);
            if (h < 0) return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(h);
        }
        return v;
    }

    void Emit(std::string& out, uint32_t unit) {
        // Keeps a copied byte apart from a code point: byte 0xE3 after a backslash goes out
        // unchanged, while "\xE3" means U+00E3 and takes two bytes in UTF-8.
        if (unit & kRawByte) {
            Flush(out);
            out.push_back(static_cast<char>(unit & 0xFF));
            return;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // With two high halves in a row, the earlier one is written as U+FFFD before this one
            // takes its place.
            Flush(out);
            highSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (highSurrogate_) {
                engine::Utf8::Append(out, 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
                highSurrogate_ = 0;
            } else {
                engine::Utf8::Append(out, 0xFFFD);
            }
            return;
        }
        Flush(out);
        engine::Utf8::Append(out, unit);
    }

    // A high surrogate not followed by its low half stands alone and cannot be UTF-8.
    void Flush(std::string& out) {
        if (highSurrogate_) engine::Utf8::Append(out, 0xFFFD);
        highSurrogate_ = 0;
    }

    // Hex escapes reach 0xFFFF at most, so this bit cannot collide with a decoded value.
    static constexpr uint32_t kRawByte = 0x8000'0000u;
    std::string_view s_;
    size_t i_ = 0;
    // 0 means no half is waiting; a real one is at least 0xD800.
    uint32_t highSurrogate_ = 0;
};

}  // namespace

std::optional<std::string> EscapedText::Unescape(std::string_view text) { return Scanner(text).Run(); }

}  // namespace game
