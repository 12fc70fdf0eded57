// Reads the game server's JSON answer into the one response record. Each key
// fills the field of the same name; keys the record does not declare are
// ignored, an absent key or a null keeps the field's default. A body that is not
// a JSON object, or a declared key holding a value of another type (a text where
// a number belongs, a number beyond 32 bits), makes the whole answer unreadable:
// the caller then treats the call as failed, as it does a transport failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/player/WebRequestData.h"

namespace game {

class WebRequestDataReader {
public:
    /// The record of `body`; nullopt with `error` set when the body is unreadable.
    static std::optional<WebRequestData> Read(std::string_view body, std::string& error);
};

}  // namespace game
