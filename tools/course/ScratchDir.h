// A fresh folder under the system's temporary folder for the life of the object (plays
// need a data folder of their own); removed with everything in it when it goes.
#pragma once

#include <filesystem>
#include <string>

class ScratchDir {
public:
    /// Makes "<tmp>/<prefix>XXXXXX"; path() is empty when that fails.
    explicit ScratchDir(const std::string& prefix = "kelvarin-solve-");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    /// The folder, or empty.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
