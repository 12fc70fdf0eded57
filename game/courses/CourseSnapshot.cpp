/*
 * Converts course layouts to and from a single line of text. Encode runs ToBytes and then
 * Base64Encode; Decode reverses this through Base64Decode and FromBytes, which walks the bytes
 * with a Reader. Whether a record carries camera data is decided by the piece's name alone, so
 * writer and reader must keep the same test. Failures travel back as an empty optional plus an
 * error text that gains detail on the way up.
 */
#include "game/courses/CourseSnapshot.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: 'A' gives 0, 'a' 26, '0' 52. The -1 for other characters, '=' included,
// lets callers treat fill separately.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Takes the bit pattern and emits the low byte first by shifting, so the result does not depend on
// the machine's byte order: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}
void PutVec(std::vector<uint8_t>& out, engine::Vec3 v) {
    PutFloat(out, v.x);
    PutFloat(out, v.y);
    PutFloat(out, v.z);
}

// Cursor over the record bytes. It holds references, so both the buffer and the error string must
// outlive it. The reads check the remaining length before they advance, which keeps pos_ at or
// below the size and the subtractions below from wrapping.
class Reader {
public:
    Reader(const std::vector<uint8_t>& b, std::string& error) : b_(b), error_(error) {}
    bool AtEnd() const { return pos_ == b_.size(); }
    size_t pos() const { return pos_; }

    bool Name(std::string& out) {
        uint32_t len = 0;
        // Seven bits per byte, low group first, with the top bit meaning that another byte
        // follows: AC 02 gives 0x2C + (2 << 7) = 300. The shift limit stops an endless run of
        // continuation bytes.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) return Fail("name length prefix longer than 5 bytes");
            if (pos_ >= b_.size()) return Fail("the text ends inside a name length");
            const uint8_t byte = b_[pos_++];
            len |= uint32_t(byte & 0x7f) << shift;
            if (!(byte & 0x80)) break;
        }
        // Compares with what is left instead of adding len to pos_, so a huge length cannot
        // overflow the sum.
        if (len > b_.size() - pos_) return Fail("a name of " + std::to_string(len) + " bytes runs past the end");
        out.assign(reinterpret_cast<const char*>(b_.data() + pos_), len);
        pos_ += len;
        return true;
    }
    bool Vec(engine::Vec3& v, const char* what) {
        // One check covers all three floats, so the loop below can read its 12 bytes without
        // testing again.
        if (b_.size() - pos_ < 12) return Fail(std::string("the text ends inside the ") + what);
        float f[3];
        for (float& x : f) {
            uint32_t u = 0;
            for (int i = 0; i < 4; ++i) u |= uint32_t(b_[pos_++]) << (8 * i);
            std::memcpy(&x, &u, 4);
        }
        v = engine::Vec3(f[0], f[1], f[2]);
        return true;
    }
    bool Fail(const std::string& what) {
        error_ = "byte " + std::to_string(pos_) + ": " + what;
        return false;
    }

private:
    const std::vector<uint8_t>& b_;
    std::string& error_;
    size_t pos_ = 0;
};

}  // namespace

// With no "(" find returns npos and the whole name is kept. "Floor(Clone)" becomes "Floor".
std::string CourseSnapshot::CutName(std::string_view name) { return std::string(name.substr(0, name.find('('))); }

SnapshotPiece CourseSnapshot::MakePiece(std::string_view name, engine::Vec3 position, engine::Vec3 rotation,
                                        engine::Vec3 scale) {
    SnapshotPiece p;
    p.name = CutName(name);
    p.position = position;
    p.rotation = rotation;
    p.scale = scale;
    // Tests the cut name, so "CourseCameraPivot(Clone)" also counts as the pivot.
    p.hasCamera = p.name == kCameraPivot;
    return p;
}

std::vector<uint8_t> CourseSnapshot::ToBytes(const std::vector<SnapshotPiece>& pieces) {
    std::vector<uint8_t> out;
    for (const SnapshotPiece& p : pieces) {
        uint32_t n = uint32_t(p.name.size());
        // A do loop, so that an empty name still writes its single zero length byte.
        do {
            uint8_t b = n & 0x7f;
            n >>= 7;
            if (n) b |= 0x80;
            out.push_back(b);
        } while (n);
        out.insert(out.end(), p.name.begin(), p.name.end());
        PutVec(out, p.position);
        PutVec(out, p.rotation);
        PutVec(out, p.scale);
        // Goes by name rather than by hasCamera, because FromBytes has only the name to tell it
        // that nine more floats follow.
        if (p.name == kCameraPivot) {
            PutVec(out, p.cameraPosition);
            PutVec(out, p.cameraRotation);
            PutVec(out, p.cameraScale);
        }
    }
    return out;
}

std::optional<std::vector<SnapshotPiece>> CourseSnapshot::FromBytes(const std::vector<uint8_t>& bytes,
                                                                    std::string& error) {
    std::vector<SnapshotPiece> pieces;
    Reader r(bytes, error);
    // There is no piece count in the data; records simply run to the end, so empty input yields an
    // empty list, not an error.
    while (!r.AtEnd()) {
        SnapshotPiece p;
        if (!r.Name(p.name) || !r.Vec(p.position, "local position") || !r.Vec(p.rotation, "local rotation") ||
            !r.Vec(p.scale, "local scale")) {
            // Puts the piece index, counted from 0, in front of the Reader's message, as in "piece
            // 2, byte 180: ...".
            error = "piece " + std::to_string(pieces.size()) + ", " + error;
            return std::nullopt;
        }
        if (p.name == kCameraPivot) {
            p.hasCamera = true;
            if (!r.Vec(p.cameraPosition, "camera position") || !r.Vec(p.cameraRotation, "camera rotation") ||
                !r.Vec(p.cameraScale, "camera scale")) {
                error = "piece " + std::to_string(pieces.size()) + ", " + error;
                return std::nullopt;
            }
        }
        pieces.push_back(std::move(p));
    }
    return pieces;
}

std::string CourseSnapshot::Encode(const std::vector<SnapshotPiece>& pieces) { return Base64Encode(ToBytes(pieces)); }

std::optional<std::vector<SnapshotPiece>> CourseSnapshot::Decode(std::string_view text, std::string& error) {
    auto bytes = Base64Decode(text);
    if (!bytes) {
        // Where the text goes wrong, so an author can see what a chat or an editor broke.
        size_t bad = text.size();
        // Finds the first offending character; bad equal to the size means none so far. It catches
        // characters outside the alphabet, fill before the last two places, and data right after
        // fill: in "AB=C" it stops at 3.
        for (size_t at = 0; at < text.size() && bad == text.size(); ++at) {
            const bool fill = text[at] == '=';
            if ((!fill && Sextet(text[at]) < 0) || (fill && at + 2 < text.size()) ||
                (!fill && at > 0 && text[at - 1] == '=')) {
                bad = at;
            }
        }
        // If no character is at fault, only the length test in Base64Decode can have failed, hence
        // the other message.
        if (bad < text.size()) {
            error = "the text is not Base64: character " + std::to_string(bad) + " ('" + std::string(1, text[bad]) +
                    "') does not belong there";
        } else {
            error = "the text is not Base64: its length " + std::to_string(text.size()) +
                    " is not a whole number of 4-character groups";
        }
        return std::nullopt;
    }
    return FromBytes(*bytes, error);
}

std::string CourseSnapshot::Base64Encode(const std::vector<uint8_t>& b) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((b.size() + 2) / 3 * 4);
    for (size_t i = 0; i < b.size(); i += 3) {
        // Missing bytes of the last group count as zero, and their characters become '='. The
        // single byte 0x41 gives "QQ==".
        const uint32_t n = uint32_t(b[i]) << 16 | (i + 1 < b.size() ? uint32_t(b[i + 1]) << 8 : 0) |
                           (i + 2 < b.size() ? uint32_t(b[i + 2]) : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < b.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < b.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> CourseSnapshot::Base64Decode(std::string_view t) {
    if (t.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(t.size() / 4 * 3);
    for (size_t i = 0; i < t.size(); i += 4) {
        const bool last = i + 4 == t.size();
        int s[4];
        int fill = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = t[i + size_t(k)];
            // Fill is accepted only in the last two places of the final group; anywhere else '='
            // falls through to Sextet and is rejected.
            if (c == '=' && last && k >= 2) {
                s[k] = 0;
                ++fill;
                continue;
            }
            if (fill > 0) return std::nullopt;  // data after fill
            s[k] = Sextet(c);
            if (s[k] < 0) return std::nullopt;
        }
        const uint32_t n = uint32_t(s[0]) << 18 | uint32_t(s[1]) << 12 | uint32_t(s[2]) << 6 | uint32_t(s[3]);
        out.push_back(uint8_t(n >> 16));
        // One fill character leaves two real bytes in the group, two leave one.
        if (fill < 2) out.push_back(uint8_t(n >> 8));
        if (fill < 1) out.push_back(uint8_t(n));
    }
    return out;
}
