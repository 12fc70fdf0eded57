/*
 * Turns a request path into a 404, a 304 or a 200 with the file's bytes. Get judges the path by
 * its text, then by where realpath says it leads, then by what fstat says of the opened
 * descriptor, and only then compares the client's validators and reads. The reply starts out as a
 * 404, so each refusal simply returns it. root_ is set once by the constructor and Get only reads
 * it, so calls share no changing state.
 */
#include "server/http/StaticFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "engine/core/UniqueFd.h"

namespace server {

namespace {

// A relative path the folder could hold: segments of ordinary names only.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.size() > 1024) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash yields one more, empty segment: for "ads/" the
    // second round has start = 4, the size of the path, and the empty segment is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view seg = path.substr(start, end - start);
        // A leading dot also covers "." and ".."; hidden files are not for serving.
        if (seg.empty() || seg[0] == '.') return false;
        for (char c : seg) {
            // A NUL would cut the path short at c_str(). The unsigned cast keeps UTF-8 bytes from
            // 0x80 up from counting as negative and being refused as control characters.
            if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
        }
        start = end + 1;
    }
    return true;
}

std::string HttpDate(time_t t) {
    struct tm tm {};
    gmtime_r(&t, &tm);
    char buf[64];
    strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

std::optional<time_t> ParseHttpDate(std::string_view text) {
    struct tm tm {};
    const std::string s(text);
    const char* end = strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the fields as UTC, so the host's time zone does not shift the result: "Thu, 01
    // Jan 1970 00:01:00 GMT" gives 60.
    return timegm(&tm);
}

std::string TypeOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    const std::string_view ext = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    if (ext == "txt") return "text/plain; charset=utf-8";
    if (ext == "json") return "application/json";
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "webp") return "image/webp";
    if (ext == "gif") return "image/gif";
    if (ext == "mp4") return "video/mp4";
    if (ext == "html") return "text/html; charset=utf-8";
    return "application/octet-stream";
}

// An If-None-Match list ("a", W/"b", *) names this tag.
bool TagMatches(std::string_view header, std::string_view etag) {
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string_view::npos) end = header.size();
        std::string_view item = header.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item.starts_with("W/")) item.remove_prefix(2);
        if (item == "*" || item == etag) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
    if (root.empty()) return;
    char resolved[PATH_MAX];
    if (realpath(root.c_str(), resolved)) root_ = resolved;
}

StaticFiles::Reply StaticFiles::Get(std::string_view relative, std::string_view ifNoneMatch,
                                    std::string_view ifModifiedSince) const {
    Reply reply;
    if (root_.empty() || !SafeRelative(relative)) return reply;
    const std::string wanted = root_ + "/" + std::string(relative);
    char resolved[PATH_MAX];
    if (!realpath(wanted.c_str(), resolved)) return reply;
    const std::string real = resolved;
    // The slash is part of the prefix: without it a root "/srv/files" would also admit
    // "/srv/files-old/a.txt".
    if (!real.starts_with(root_ + "/")) return reply;

    // O_NONBLOCK keeps a FIFO from blocking the request thread in open; the S_ISREG test below
    // then refuses it. O_NOFOLLOW fails the open if the last component has become a link since
    // realpath ran.
    const engine::UniqueFd file(open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file.ok()) return reply;
    const int fd = file.get();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return reply;

    char tag[96];
    // Inode 255, 4096 bytes and a change time of 1.5 s give "ff-1000-59682f00", quotes included.
    // Replacing, resizing or touching the file thus changes the tag.
    snprintf(tag, sizeof tag, "\"%llx-%llx-%llx\"", static_cast<unsigned long long>(st.st_ino),
             static_cast<unsigned long long>(st.st_size),
             static_cast<unsigned long long>(st.st_mtim.tv_sec) * 1000000000ull +
                 static_cast<unsigned long long>(st.st_mtim.tv_nsec));
    reply.etag = tag;
    reply.lastModified = HttpDate(st.st_mtim.tv_sec);
    reply.contentType = TypeOf(real);

    // If-None-Match wins over If-Modified-Since when both are sent.
    bool fresh = false;
    if (!ifNoneMatch.empty()) {
        fresh = TagMatches(ifNoneMatch, reply.etag);
    } else if (!ifModifiedSince.empty()) {
        const auto since = ParseHttpDate(ifModifiedSince);
        // Whole seconds are compared because the date sent as Last-Modified carries no fraction; a
        // client returning that date gets a 304.
        fresh = since && st.st_mtim.tv_sec <= *since;
    }
    if (fresh) {
        reply.status = 304;
        return reply;
    }
    reply.body.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < reply.body.size()) {
        const ssize_t n = read(fd, reply.body.data() + got, reply.body.size() - got);
        // The file shrank or failed during the read. A new Reply drops the tag and date already
        // filled in, leaving a plain 404.
        if (n <= 0) return Reply{};
        got += static_cast<size_t>(n);
    }
    reply.status = 200;
    return reply;
}

}  // namespace server
