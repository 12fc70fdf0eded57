// Files a host serves beside the API: the remote configuration under "/ap/adorder/"
// (the game reads "6041.txt", Android builds "6041A.txt") and house adverts under
// "/ads/", from the folders "adorder" and "ads" of the --files folder. Every answer
// carries an ETag and a Last-Modified date and a client that already holds the file
// gets 304. Only regular files inside the folder are served: "..", empty and hidden
// segments are refused before the disk is touched, and a symbolic link that leads
// out of the folder is refused after it is resolved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class StaticFiles {
public:
    /// Largest file served; configuration files and adverts are far smaller.
    static constexpr int64_t kMaxFileBytes = 32 * 1024 * 1024;

    /// What a GET of one file gets.
    struct Reply {
        int status = 404;          ///< 200, 304, 404
        std::string body;          ///< the file on 200
        std::string contentType;   ///< by the file's extension
        std::string etag;          ///< quoted, on 200 and 304
        std::string lastModified;  ///< an HTTP date, on 200 and 304
    };

    /// Serves from `root` (resolved once here); an empty or missing root serves nothing.
    explicit StaticFiles(const std::string& root);

    /// The file at `relative` (already percent-decoded, below "adorder/" or "ads/") given the
    /// request's If-None-Match and If-Modified-Since headers (empty when absent).
    Reply Get(std::string_view relative, std::string_view ifNoneMatch, std::string_view ifModifiedSince) const;

    /// The folder files come from, resolved; empty when none.
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

}  // namespace server
