// Feeds arbitrary text to the reader of stored course solutions. A solution that reads
// must write out to a file that reads to the same shots and comments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/course/SolutionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto solution = SolutionFile::Parse(text, error);
    if (!solution) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = SolutionFile::Parse(solution->Text(), error);
    if (!again || SolutionFile::ShotsText(again->shots) != SolutionFile::ShotsText(solution->shots) ||
        again->comments != solution->comments)
        std::abort();
    return 0;
}
