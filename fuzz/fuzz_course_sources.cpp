// Feeds arbitrary course sources to the sources reader. The input is cut at NUL bytes:
// the first piece is table.json, the next ones course-000.json, course-001.json, ...
// Sources that read completely must decompile to sources that read to the same table.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/courses/CourseTableWriter.h"
#include "tools/course/CourseSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> files;
    size_t start = 0;
    for (int piece = -1; start <= all.size(); ++piece) {
        size_t end = all.find('\0', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string name = piece < 0 ? CourseSources::kTableFile : CourseSources::FileName(piece);
        files[name] = std::string(all.substr(start, end - start));
        start = end + 1;
    }

    std::vector<SourceProblem> problems;
    CourseSources::ReadAll(files, problems);
    for (const auto& p : problems)
        if (p.message.empty()) std::abort();

    std::string error;
    const auto table = CourseSources::FromFiles(files, error);
    if (!table) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto written = CourseSources::ToFiles(*table, error);
    if (!written) return 0;  // a table the sources cannot express is refused, with a reason
    const auto again = CourseSources::FromFiles(*written, error);
    if (!again || CourseTableWriter::Write(*again) != CourseTableWriter::Write(*table)) std::abort();
    return 0;
}
