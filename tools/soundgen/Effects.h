// The fifteen sound effects, by effect number (the game's SEID order).
#pragma once

#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kEffectCount = 15;

struct EffectInfo {
    std::string description;  ///< how it was made
    double seconds = 0;       ///< length
};

/// Renders effect 0..14 as mono 44.1 kHz floats peaking at -1 dB, silent at both ends.
std::vector<float> RenderEffect(int id, EffectInfo* info = nullptr);

}  // namespace soundgen
