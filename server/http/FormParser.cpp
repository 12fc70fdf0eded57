/*
 * Splits the body at each "&" and each pair at its first "=", and only then decodes, so an encoded
 * "%26" lands inside a value instead of separating fields. Parse passes both halves of a pair to
 * Decode and uses Find to spot repeated keys. The first fault ends the parse, and the fields
 * gathered so far are dropped.
 */
#include "server/http/FormParser.h"

#include "engine/core/Utf8.h"

namespace server {

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // A "%4" at the end leaves two characters and is refused, which keeps both reads below
            // inside the text.
            if (text.size() - i < 3) return std::nullopt;
            const int hi = Hex(text[i + 1]);
            const int lo = Hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    // Checked after decoding, since one character can span several escapes, as in "%C3%A9".
    if (!engine::Utf8::Valid(out)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<game::ParamsKeyAndValue>> FormParser::Parse(std::string_view body, std::string& error) {
    std::vector<game::ParamsKeyAndValue> fields;
    if (body.empty()) return fields;
    size_t start = 0;
    // With "a=1&" start reaches body.size() and the empty last pair is refused; without the
    // trailing "&" it passes the size and the loop ends.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            error = "a form field has no \"=\"";
            return std::nullopt;
        }
        auto key = Decode(pair.substr(0, eq));
        auto value = Decode(pair.substr(eq + 1));
        if (!key || !value) {
            error = "a form field has a broken escape or is not UTF-8";
            return std::nullopt;
        }
        if (key->empty()) {
            error = "a form field has an empty name";
            return std::nullopt;
        }
        // Compares decoded keys, so "a" and "%61" count as the same field.
        if (Find(fields, *key)) {
            error = "the form field \"" + *key + "\" is repeated";
            return std::nullopt;
        }
        if (fields.size() == kMaxFields) {
            error = "the form has too many fields";
            return std::nullopt;
        }
        fields.push_back({std::move(*key), std::move(*value)});
        start = end + 1;
    }
    return fields;
}

const std::string* FormParser::Find(const std::vector<game::ParamsKeyAndValue>& fields, std::string_view key) {
    for (const auto& f : fields) {
        if (f.key == key) return &f.value;
    }
    return nullptr;
}

}  // namespace server
