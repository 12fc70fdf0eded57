// Feeds arbitrary text to the course snapshot decoder, and arbitrary bytes to the
// record reader behind it. Whatever decodes must survive a rewrite: its records written
// again read back to the very same records. (The input itself may be spelt otherwise:
// unused low bits of the last Base64 digit and longer-than-needed length prefixes are
// accepted, as the format's usual readers accept them.)
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/courses/CourseSnapshot.h"

namespace {
void CheckRewrite(const std::vector<SnapshotPiece>& pieces) {
    const auto bytes = CourseSnapshot::ToBytes(pieces);
    std::string error;
    auto again = CourseSnapshot::FromBytes(bytes, error);
    if (!again || CourseSnapshot::ToBytes(*again) != bytes) std::abort();
    auto text = CourseSnapshot::Decode(CourseSnapshot::Encode(pieces), error);
    if (!text || CourseSnapshot::ToBytes(*text) != bytes) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto pieces = CourseSnapshot::Decode(text, error)) CheckRewrite(*pieces);
    if (auto pieces = CourseSnapshot::FromBytes(std::vector<uint8_t>(data, data + size), error)) CheckRewrite(*pieces);
    return 0;
}
