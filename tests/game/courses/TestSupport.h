// Helpers shared by the course tests: byte streams written record by record, fixture
// files, and temporary folders that clean up after themselves.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/courses/MySerializedData.h"

namespace coursetest {

/// Little-endian bytes of the table format, written field by field.
class Bytes {
public:
    // Each writer returns the object itself, so a whole record can be written as one chain of
    // calls.
    Bytes& U8(uint8_t v) {
        b_.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        // The shift is done on the unsigned value, lowest byte first, so negative numbers keep
        // their two's complement bytes: 258 gives 02 01 00 00 and -2 gives FE FF FF FF.
        for (int i = 0; i < 4; ++i) b_.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f) {
        uint32_t u;
        // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and is
        // written as 00 00 80 3F.
        std::memcpy(&u, &f, 4);
        return I32(int32_t(u));
    }
    /// A length-prefixed string (7-bit length, then the bytes).
    Bytes& Str(std::string_view s) {
        uint32_t n = uint32_t(s.size());
        // Seven bits go out at a time, lowest first, with the high bit set while more follow:
        // length 200 becomes C8 01. The test comes after the body so that an empty string still
        // writes its single 0 byte.
        do {
            uint8_t c = n & 0x7f;
            n >>= 7;
            if (n) c |= 0x80;
            b_.push_back(c);
        } while (n);
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

inline std::filesystem::path FixtureDir() { return KELVARIN_COURSE_FIXTURES; }

// A file that cannot be opened gives an empty vector, the same result as an empty file.
inline std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Fixture(const std::string& name) { return ReadFile(FixtureDir() / name); }

inline void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteText(const std::filesystem::path& p, std::string_view text) {
    WriteFile(p, std::vector<uint8_t>(text.begin(), text.end()));
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kelvarin-courses-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable buffer and each instance gets its own folder.
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form reports failure without throwing a filesystem error, which must not
        // leave a destructor.
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would share the path, and the first of the two to be destroyed would delete the
    // folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline Vector3Serializer V(float x, float y, float z) {
    Vector3Serializer v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

/// A record without pieces whose fields each hold a value no other field holds, so a
/// field stored, read or printed in another's place shows.
inline std::shared_ptr<CourseData> DistinctFields() {
    auto cd = std::make_shared<CourseData>();
    cd->courseLevel = 7;
    cd->clearStar3 = 1;
    cd->clearStar2 = 2;
    cd->clearStar1 = 3;
    cd->gameOver = 4;
    cd->courseType = 5;
    cd->cameraRadius = 12.5f;
    cd->cameraY = 6;
    cd->itemType = 0;
    cd->itemNum = 9;
    return cd;
}

/// A record with the given pieces, lists built by Add as the game builds them.
inline std::shared_ptr<CourseData> Record(int level, const std::vector<std::string>& names) {
    auto cd = std::make_shared<CourseData>();
    cd->courseLevel = level;
    cd->courseType = 1;
    cd->cameraRadius = 10;
    cd->cameraY = 6;
    // The four lists grow in step, so index i describes one piece in all of them. Piece 5 lies at
    // (5, 0, 10) and is turned by 450 % 360 = 90 degrees.
    for (size_t i = 0; i < names.size(); ++i) {
        cd->prefabNameList.Add(names[i]);
        cd->prefabPositionList.Add(V(float(i), 0, 2.0f * float(i)));
        cd->prefabRotationList.Add(V(0, float(i * 90 % 360), 0));
        cd->prefabScaleList.Add(V(1, 1, 1));
    }
    return cd;
}

}  // namespace coursetest
