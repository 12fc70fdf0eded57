// What a treasure chest holds, as a course record names it.
#pragma once

namespace game {

enum class ItemType {
    Ball = 0,    ///< item n is ball n
    Ticket = 1,  ///< carried by the data; no chest behaves differently for it
};

}  // namespace game
