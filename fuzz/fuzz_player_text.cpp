// Feeds arbitrary text to the readers of the player's stored texts: the int arrays
// ("1,0,3,...") and the backslash-escaped texts. An array that reads must join to text
// that reads to the same array.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/player/EscapedText.h"
#include "game/player/IntArrayText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto values = game::IntArrayText::Parse(text)) {
        const auto again = game::IntArrayText::Parse(game::IntArrayText::Join(*values));
        if (!again || *again != *values) std::abort();
    }
    game::EscapedText::Unescape(text);
    return 0;
}
