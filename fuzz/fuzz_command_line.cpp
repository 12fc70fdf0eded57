// Feeds arbitrary text to the parsers of the binary's command-line values: --shots,
// --screen-size and --safe-area. What they accept must be in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"
#include "game/play/ShotBot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto shots = game::ShotBot::ParseShots(text, error);
    if (!shots && error.empty()) std::abort();
    if (const auto screen = engine::ParseScreenSize(text); screen && (screen->first <= 0 || screen->second <= 0))
        std::abort();
    if (const auto insets = engine::ParseSafeArea(text))
        for (const int inset : *insets)
            if (inset < 0) std::abort();
    return 0;
}
