// One parameter of a game server request. A call's parameters are an ordered
// list of these; the order is the order of the form fields and the order in
// which the values enter the request's check value.
#pragma once

#include <string>

namespace game {

struct ParamsKeyAndValue {
    std::string key;    ///< form field name
    std::string value;  ///< form field value; numbers as plain decimal digits, "-" when negative
};

}  // namespace game
