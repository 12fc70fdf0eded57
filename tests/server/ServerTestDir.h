// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace server::test {

class ServerTestDir {
public:
    ServerTestDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kelvarin-server-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ServerTestDir(const ServerTestDir&) = delete;
    ServerTestDir& operator=(const ServerTestDir&) = delete;
    ~ServerTestDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    /// The folder; empty when it could not be made.
    const std::string& path() const { return path_; }
    /// A path inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace server::test
