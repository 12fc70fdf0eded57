// The check value "ck" of a game server request: MD5 over the head text, every
// parameter value in list order and the tail text, as 32 lower-case hex digits.
// The game computes it for every call and the server recomputes it to accept one,
// so both link this one definition and can never disagree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/online/ParamsKeyAndValue.h"

namespace game {

class CheckValue {
public:
    /// 32 lower-case hex digits of MD5(head + every value in list order + tail), over the
    /// UTF-8 bytes as given (before any form encoding); empty only when the digest fails.
    static std::string Compute(const std::vector<ParamsKeyAndValue>& listParams, std::string_view head,
                               std::string_view tail);
};

}  // namespace game
