/*
 * Creates a uniquely named temporary folder and deletes it on destruction; path_ stays empty on
 * failure, so nothing is removed then.
 */
#include "tools/course/ScratchDir.h"

#include <stdlib.h>

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}
