/*
 * Loads the two hash keys from a JSON file, or returns nothing with error set to one line. The
 * checks run from outside in: the opened file's kind, size and mode, then its JSON form, then each
 * key's length and characters. A Secrets value is therefore returned only when both keys have
 * passed.
 */
#include "server/ops/Secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/UniqueFd.h"

namespace server {

namespace {

constexpr off_t kMaxBytes = 64 * 1024;

bool PrintableAscii(const std::string& s) {
    for (char c : s) {
        // The range leaves out the space (0x20) as well as control characters. Bytes from 0x80 up
        // are refused whether char is signed, and so negative, or unsigned. An empty string
        // passes; Load's length tests deal with that.
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

}  // namespace

std::optional<Secrets> Secrets::Load(const std::string& path, std::string& error) {
    // O_NONBLOCK keeps a FIFO at this path from hanging the start; fstat then examines the very
    // file that will be read.
    const engine::UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.ok()) {
        error = "cannot open the secrets file " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxBytes) {
        error = "the secrets file " + path + " is not a small regular file";
        return std::nullopt;
    }
    // Any group or other bit refuses the file: 0640 leaves 040 under the mask, 0600 leaves 0.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        error = "the secrets file " + path + " can be read by group or others; run: chmod 600 " + path;
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(file.get(), text.data() + got, text.size() - got);
        if (n <= 0) {
            error = "cannot read the secrets file " + path;
            return std::nullopt;
        }
        got += static_cast<size_t>(n);
    }
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // An empty file ends up here too: the read loop is skipped and parsing the empty text yields
    // no object.
    if (!j.is_object()) {
        error = "the secrets file " + path + " is not a JSON object";
        return std::nullopt;
    }
    Secrets s;
    auto text_of = [&j](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // The length is tested only once text_of has found a string, so a missing key and one of the
    // wrong type give the same message.
    if (!text_of("keyForHashHead", s.keyForHashHead) || s.keyForHashHead.size() != 4 ||
        !PrintableAscii(s.keyForHashHead)) {
        error = "the secrets file " + path + " needs \"keyForHashHead\": 4 printable ASCII characters";
        return std::nullopt;
    }
    if (!text_of("keyForHashTail", s.keyForHashTail) || s.keyForHashTail.size() != 8 ||
        !PrintableAscii(s.keyForHashTail)) {
        error = "the secrets file " + path + " needs \"keyForHashTail\": 8 printable ASCII characters";
        return std::nullopt;
    }
    return s;
}

}  // namespace server
