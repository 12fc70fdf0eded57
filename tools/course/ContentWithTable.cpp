/*
 * Does all its work in the constructor: the table is checked before anything is created, and path_
 * is set only after the last step, so a non-empty path() means a complete folder.
 */
#include "tools/course/ContentWithTable.h"

#include <system_error>

#include "game/courses/Support.h"

ContentWithTable::ContentWithTable(const std::filesystem::path& contentDir, const std::filesystem::path& table) {
    std::string why;
    if (!Support::LoadFromBinaryFile(table, &why)) {
        error_ = why.empty() ? table.string() + ": no such table file" : why;
        return;
    }
    scratch_ = std::make_unique<ScratchDir>("kelvarin-table-");
    if (scratch_->path().empty()) {
        error_ = "cannot make a scratch folder";
        return;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir, ec)) {
        if (entry.path().filename() == "course110.bin") continue;
        // A relative target would be resolved from the scratch folder rather than the current
        // directory, so it is made absolute.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                        scratch_->path() / entry.path().filename(), ec);
        if (ec) break;
    }
    if (!ec) std::filesystem::copy_file(table, scratch_->path() / "course110.bin", ec);
    if (ec) {
        error_ = "cannot lay out " + scratch_->path().string() + ": " + ec.message();
        return;
    }
    path_ = scratch_->path();
}
