// Feeds arbitrary bytes to the course table reader. Besides surviving, a stream that
// reads must write back to a stream that reads to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/courses/CourseTableReader.h"
#include "game/courses/CourseTableWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto table = CourseTableReader::Read(std::span<const uint8_t>(data, size), error);
    if (!table) {
        if (error.empty()) std::abort();  // every failure says why
        return 0;
    }
    const auto written = CourseTableWriter::Write(*table);
    auto again = CourseTableReader::Read(written, error);
    if (!again || CourseTableWriter::Write(*again) != written) std::abort();
    return 0;
}
