// Reads the remote configuration file into its record. Each key fills the field
// of the same name; keys the record does not declare are ignored, an absent key
// or a null keeps the field's default. A file that is not a JSON object, or a
// declared key holding a value of another type (a number where a list belongs, a
// text in a list of numbers, a number past 32 bits), is unreadable as a whole: the
// loader then treats the request as failed and keeps what it had.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/online/WebConfigData.h"

namespace game {

class WebConfigDataReader {
public:
    /// The record of `body`; nullopt with `error` set when the file is unreadable.
    static std::optional<WebConfigData> Read(std::string_view body, std::string& error);
};

}  // namespace game
