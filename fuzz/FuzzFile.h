// The loaders that read from a path get each fuzz input through one file in a private
// temporary folder, made once per process and removed at exit, so that runs in
// parallel (-fork, -jobs) never share a file.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzFile {
public:
    /// A fresh folder under the system's temporary folder; aborts when none can be made.
    FuzzFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvarin-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    /// Removes the folder and everything written into it.
    ~FuzzFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    const std::filesystem::path& folder() const { return folder_; }

    /// Replaces "<folder>/<name>" (folders made as needed) with the bytes; its path.
    std::filesystem::path Write(const std::string& name, const uint8_t* data, size_t size) const {
        const auto path = folder_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
        return path;
    }

private:
    std::filesystem::path folder_;
};
