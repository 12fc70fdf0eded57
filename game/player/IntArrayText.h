// The stored text form of an int array: the decimal text of each element in index
// order, joined by "," with no spaces and no trailing separator ({1,0,0} is "1,0,0").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IntArrayText {
public:
    /// The text of `values`; an empty array gives "".
    static std::string Join(const std::vector<int>& values);
    /// The array of `text`, split at ",": one element per piece. Each piece is a decimal
    /// int32 with an optional sign and surrounding white space. Nullopt when any piece
    /// is not a number (an empty text is one empty piece, so it fails too).
    static std::optional<std::vector<int>> Parse(std::string_view text);
};

}  // namespace game
