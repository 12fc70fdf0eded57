/*
 * Flattens preference entries into one byte string and parses them back, accepting nothing but a
 * complete encoding. Encode appends through two small writers; Decode pulls the same fields in the
 * same order through a Reader, which checks the bytes left before each step. The kind byte written
 * ahead of each key decides how the value after it is read, so both sides must change together.
 */
#include "engine/platform/PrefsCodec.h"

#include <bit>
#include <cstdint>

namespace engine {

namespace {

// These numbers are part of the stored bytes; renumbering them would make existing data decode as
// the wrong type.
enum Kind : uint8_t { KindInt = 0, KindFloat = 1, KindString = 2 };

// Shifting fixes the byte order whatever the host's own: 258 (0x0102) is written as 02 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutBytes(std::string& out, std::string_view s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out.append(s);
}

// Cursor over borrowed bytes, which must outlive it. pos_ stays at or below the size, so the
// unsigned subtraction in each check cannot wrap.
class Reader {
public:
    explicit Reader(std::string_view b) : b_(b) {}
    bool U8(uint8_t& v) {
        if (b_.size() - pos_ < 1) return false;
        v = static_cast<uint8_t>(b_[pos_++]);
        return true;
    }
    bool U32(uint32_t& v) {
        if (b_.size() - pos_ < 4) return false;
        v = 0;
        // The inner cast to uint8_t prevents sign extension: where char is signed, byte 0x80 would
        // otherwise widen to 0xFFFFFF80 and overwrite the higher bytes.
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return true;
    }
    // When the length is read but the bytes are missing, the cursor has already moved past the
    // length, so a caller has to give up after a failure, as Decode does.
    bool Bytes(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || b_.size() - pos_ < n) return false;
        s.assign(b_.substr(pos_, n));
        pos_ += n;
        return true;
    }
    bool AtEnd() const { return pos_ == b_.size(); }
    size_t Remaining() const { return b_.size() - pos_; }

private:
    std::string_view b_;
    size_t pos_ = 0;
};

}  // namespace

std::string PrefsCodec::Encode(const PrefsEntries& entries) {
    std::string out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    for (const auto& [key, value] : entries) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out.push_back(static_cast<char>(KindInt));
            PutBytes(out, key);
            // Negative values travel as their two's complement pattern: -1 is stored as FF FF FF
            // FF, and the cast in Decode restores it.
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            out.push_back(static_cast<char>(KindFloat));
            PutBytes(out, key);
            PutU32(out, std::bit_cast<uint32_t>(*f));
        } else {
            out.push_back(static_cast<char>(KindString));
            PutBytes(out, key);
            PutBytes(out, std::get<std::string>(value));
        }
    }
    return out;
}

std::optional<PrefsEntries> PrefsCodec::Decode(std::string_view bytes) {
    Reader in(bytes);
    uint32_t count = 0;
    if (!in.U32(count)) return std::nullopt;
    // The smallest entry takes 9 bytes (kind, empty key, 4-byte value), so a count that
    // cannot fit is refused before anything is read or allocated for it.
    if (count > in.Remaining() / 9) return std::nullopt;
    PrefsEntries entries;
    for (uint32_t n = 0; n < count; ++n) {
        uint8_t kind = 0;
        std::string key;
        if (!in.U8(kind) || !in.Bytes(key)) return std::nullopt;
        PrefsValue value;
        uint32_t raw = 0;
        std::string text;
        switch (kind) {
            case KindInt:
                if (!in.U32(raw)) return std::nullopt;
                value = static_cast<int32_t>(raw);
                break;
            case KindFloat:
                if (!in.U32(raw)) return std::nullopt;
                value = std::bit_cast<float>(raw);
                break;
            case KindString:
                if (!in.Bytes(text)) return std::nullopt;
                value = std::move(text);
                break;
            default:
                return std::nullopt;
        }
        // emplace reports false for a key already in the map, which turns a repeated key into a
        // failure instead of silently keeping the first value.
        if (!entries.emplace(std::move(key), std::move(value)).second) return std::nullopt;
    }
    if (!in.AtEnd()) return std::nullopt;
    return entries;
}

}  // namespace engine
