// The body of a URL-encoded form POST (application/x-www-form-urlencoded) as an
// ordered list of fields. Strict on purpose: the check value is computed over the
// values in form order, so the server must see exactly the fields the game wrote,
// and anything the game never writes (a repeated key, a broken escape, bytes that
// are not UTF-8) is refused rather than guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/ParamsKeyAndValue.h"

namespace server {

class FormParser {
public:
    /// More fields than any endpoint takes is not a form the game sends.
    static constexpr size_t kMaxFields = 32;

    /// The fields of `body` in order, keys and values decoded ("+" is a space, "%XX" a byte);
    /// none with `error` set (one line) when a pair has no "=", a key is empty or repeated, an
    /// escape is cut or not hex, a key or value is not UTF-8, or there are over kMaxFields.
    static std::optional<std::vector<game::ParamsKeyAndValue>> Parse(std::string_view body, std::string& error);
    /// The value of `key` in `fields`, none when absent.
    static const std::string* Find(const std::vector<game::ParamsKeyAndValue>& fields, std::string_view key);
};

}  // namespace server
